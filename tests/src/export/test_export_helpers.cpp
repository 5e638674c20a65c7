// The export services: fields as the text files hold them, a grid written with and without
// its hidden rows (the cells asked from the owner as the grid shows them), a second grid, a
// file that cannot be written, and the tick workbook opened back as the zip it is.
#include "export/ExportHelpers.h"

#include "commonlib/Zip.h"
#include "ctrlpack/GridCtrlSys.h"
#include "export/export_test_support.h"
#include "dialog/blocks/dlg_support.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cfloat>
#include <map>

using namespace exporttest;

namespace {

// Two grids can carry the same id because each is the child of an owner of its own.
constexpr UINT kGridId = 4711;

// A parent answering its virtual grid's cells: name, code and a change with its sort value.
class CGridOwner : public CWnd {
public:
    // Goes before the row number in the name column. A second owner with another prefix shows in
    // the file which grid a line came from.
    std::wstring prefix = L"股票";
    BOOL CreateTop(int cx, int cy)
    {
        return CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr);
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        // The grid runs in virtual mode and asks its parent for a cell through GVN_GETDISPINFO;
        // other notifications go on to CWnd.
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code != GVN_GETDISPINFO)
            return CWnd::OnNotify(wParam, lParam, pResult);
        // A reference into the notification: what is written to item is what the grid gets back.
        GV_ITEM& item = reinterpret_cast<GV_DISPINFO*>(lParam)->item;
        // The blanks around 代码 are deliberate input: the exported header must come out trimmed and
        // still be recognised as the code column.
        static const wchar_t* const kHeaders[] = {L"名称", L" 代码 ", L"涨幅"};
        const int r = item.row;
        if (r == 0) {
            item.strText = kHeaders[item.col];
        } else if (item.col == 0) {
            item.strText.Format(L"%s%d", prefix.c_str(), r);
        } else if (item.col == 1) {
            item.strText.Format(L"6000%02d", r);
        } else {
            // The change repeats every three rows: row 1 is "-1.25%", row 2 "+0.00" and row 3
            // "+1.25%". The sort value set beside the text carries the same figure as a number, so
            // keep the two tables in step.
            static const wchar_t* const kChanges[] = {L"+1.25%", L"-1.25%", L"+0.00"};
            static const float kValues[] = {1.25f, -1.25f, 0.f};
            item.strText = kChanges[r % 3];
            item.fCompare = kValues[r % 3];
        }
        *pResult = 0;
        return TRUE;
    }
};

// Joins fields that are already quoted with TABs and ends the line with CR LF. The result is
// UTF-8; the tests turn it into the file's bytes with Utf16LeBytes or compare it with CsvAsUtf8.
std::string Line(const std::vector<std::wstring>& fields)
{
    std::wstring s;
    for (size_t i = 0; i < fields.size(); ++i)
        s += (i ? L"\t" : L"") + fields[i];
    return std::string(CW2A(s.c_str(), CP_UTF8)) + "\r\n";
}

// The line expected for data row r, written out independently of the export. It must follow the
// texts CGridOwner gives: Row(6) holds 股票6, 600006 between TABs and 1.25%, the plus sign gone
// because the value is positive, whereas "+0.00" in row 5 keeps its sign.
std::string Row(int r, bool skipFirst = false)
{
    static const wchar_t* const kChanges[] = {L"\"1.25%\"", L"\"-1.25%\"", L"\"+0.00\""};
    CString name, code;
    name.Format(L"\"股票%d\"", r);
    code.Format(L"\"\t6000%02d\t\"", r);
    std::vector<std::wstring> f;
    if (!skipFirst)
        f.push_back(name.GetString());
    f.push_back(code.GetString());
    f.push_back(kChanges[r % 3]);
    return Line(f);
}

const std::string kBom = "\xEF\xBB\xBF";

class GridExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 24 px header, 20 px rows, 10.25 rows of room: the visible rows are 11 (the cut one counts).
        ASSERT_TRUE(owner.CreateTop(900, 240));
        ASSERT_TRUE(grid.Create(CRect(0, 0, 900, 24 + 205), &owner, kGridId, WS_CHILD | WS_VISIBLE));
        // Virtual mode is set before there are rows, so that their texts come from the owner and
        // not from cells of the grid.
        grid.SetVirtualMode(TRUE);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        grid.SetRowCount(31);
        grid.SetDefCellHeight(20);
        // The room of 205 px below the header divided by 20 px gives the 10.25 rows the visible
        // windows are worked out from; changing a height here shifts the expected rows in the
        // tests.
        for (int r = 0; r < 31; ++r)
            grid.SetRowHeight(r, r == 0 ? 24 : 20);
        for (int c = 0; c < 3; ++c)
            grid.SetColumnWidth(c, 200);
        grid.Refresh();
        pt::Pump();
        // The position counts rows, not pixels, and leaves the fixed header out: 4 rows scrolled
        // away put row 5 on top.
        grid.SetScrollPos32(SB_VERT, 4);  // the first row shown is row 5
        pt::Pump();
        // TestFolder empties the folder, which the cancel test relies on when it expects to find
        // nothing there.
        dir = TestFolder("grid-export");
    }
    void TearDown() override
    {
        // Destroying the owner takes the grid's window with it, as Windows does with child
        // windows. The check covers a SetUp that failed before the owner had a window.
        if (::IsWindow(owner.m_hWnd))
            owner.DestroyWindow();
        pt::Pump();
    }
    // Members are built in this order and destroyed in reverse, so the application object outlives
    // the window objects.
    CWinApp app{L"vexatest"};
    CGridOwner owner;
    CGridCtrlSys grid;
    std::filesystem::path dir;
};

}  // namespace

TEST(ExportFields, ConvertCSVFormat)
{
    // Blanks are trimmed first, quotes inside are doubled, then the field is quoted; code 1 also
    // puts a TAB on either side within the quotes. So " 000001 " becomes a quote, TAB, 000001,
    // TAB, quote, its outer blanks gone and its leading zeros kept.
    const struct Case {
        const wchar_t* in;
        DWORD code;
        const wchar_t* out;
    } cases[] = {
        {L"  12.50 ", 0, L"\"12.50\""},
        {L"50%", 0, L"\"50%\""},                    // written as it is: no format doubling
        {L"%d%s", 0, L"\"%d%s\""},
        {L"say \"hi\"", 0, L"\"say \"\"hi\"\"\""},  // embedded quotes doubled
        {L"600000", 1, L"\"\t600000\t\""},
        {L" 000001 ", 1, L"\"\t000001\t\""},
        {L"", 0, L"\"\""},
    };
    for (const Case& c : cases) {
        CString s = c.in;
        ConvertCSVFormat(s, c.code);
        EXPECT_EQ(std::wstring(s.GetString()), std::wstring(c.out)) << wsptest::U8(c.in);
    }
    // The answers 1 and 0 fit the second argument of ConvertCSVFormat. The header must match as a
    // whole once trimmed: 代码2 is not a code column.
    EXPECT_EQ(IsCodeColumnHeader(L"代码"), 1);
    EXPECT_EQ(IsCodeColumnHeader(L"  代码 "), 1);
    EXPECT_EQ(IsCodeColumnHeader(L"名称"), 0);
    EXPECT_EQ(IsCodeColumnHeader(L"代码2"), 0);
}

TEST(ExportFields, WriterBytesAndAtomicSave)
{
    CCsvTextWriter w;
    // The byte-order mark is there before any line is added.
    EXPECT_EQ(w.GetBytes(), "\xFF\xFE");
    CString a = L"甲\"乙", b = L"%s";
    ConvertCSVFormat(a, 0);
    ConvertCSVFormat(b, 0);
    w.AddLine({a, b});
    // UTF-16LE: 甲 is U+7532, 乙 U+4E59; TAB, CR and LF one unit each.
    const std::string kLine("\xFF\xFE\"\0\x32\x75\"\0\"\0\x59\x4E\"\0\t\0\"\0%\0s\0\"\0\r\0\n\0", 28);
    // The length is given because the literal contains zero bytes that would otherwise end it: 2
    // bytes of mark and 13 UTF-16 units of 2 bytes make 28.
    EXPECT_EQ(w.GetBytes(), kLine);
    // The same bytes through Utf16LeBytes, which checks that helper against the hand-written ones,
    // since the grid tests depend on it.
    EXPECT_EQ(w.GetBytes(), Utf16LeBytes(kBom + "\"甲\"\"乙\"\t\"%s\"\r\n"));
    // A character beyond the basic plane is one surrogate pair; an empty line is its CR LF.
    CCsvTextWriter w2;
    // U+20BB7 less 0x10000 is 0x10BB7: the upper bits 0x42 give D842 and the lower ten bits 0x3B7
    // give DFB7, stored low byte first as 42 D8 B7 DF.
    w2.AddLine(CString(L"\U00020BB7"));
    w2.AddLine(std::vector<CString>{});
    EXPECT_EQ(w2.GetBytes(), std::string("\xFF\xFE\x42\xD8\xB7\xDF\r\0\n\0\r\0\n\0", 14));
    const std::filesystem::path dir = TestFolder("writer");
    const std::filesystem::path file = dir / "a.csv";
    { std::ofstream(file) << "old"; }
    // Saving replaces the older content; nothing of "old" may remain in front of the mark.
    ASSERT_TRUE(w.Save(CString(WidePath(file).c_str())));
    EXPECT_EQ(ReadBytes(file), w.GetBytes());
    // A path under a plain file cannot be written; the old file elsewhere is untouched.
    EXPECT_FALSE(w.Save(CString(WidePath(file / "b.csv").c_str())));
    EXPECT_EQ(ReadBytes(file), w.GetBytes());
}

// Texts handed over unprepared give the bytes of the fields ConvertCSVFormat prepares.
TEST(ExportFields, TextLinesArePreparedAsConvertCSVFormatDoes)
{
    // Texts where trimming and quoting could differ between the two paths: ideographic and
    // no-break spaces, a lone quote, an empty and a blank text, a leading TAB and a surrogate
    // pair.
    const std::vector<CString> texts = {L"  12.50 ", L"\x3000名称\x3000", L"a\"b\"", L"\"", L"", L" ", L"\t600000 ",
                                        L"50%", L"\x00A0x", L"x\U00020BB7", L"-1.25"};
    // The index of the column written as a code: none for -1, the first, the one holding 600000 at
    // 6, and the last at 10.
    for (int code : {-1, 0, 6, 10}) {
        CCsvTextWriter fused, prepared;
        fused.AddTextLine(texts, code);
        std::vector<CString> fields = texts;
        // The slow path the fused one must equal byte for byte: prepare the fields one at a time,
        // then add them as a line.
        for (size_t i = 0; i < fields.size(); ++i)
            ConvertCSVFormat(fields[i], int(i) == code ? 1 : 0);
        prepared.AddLine(fields);
        EXPECT_EQ(fused.GetBytes(), prepared.GetBytes()) << code;
        EXPECT_EQ(fused.GetLineCount(), 1);
    }
    CString s = L"\x3000名称 ";
    ConvertCSVFormat(s, 0);
    EXPECT_EQ(std::wstring(s.GetString()), L"\"名称\"") << "the ideographic space is trimmed as well";
}

TEST_F(GridExport, VisibleRowsOnlyAndAllRows)
{
    const std::string header = Line({L"\"名称\"", L"\"\t代码\t\"", L"\"涨幅\""});
    // Both first and last are included here: rows 5 to 15 are the 11 rows the scrolled grid shows,
    // and 1 to 30 the data rows of a grid of 31.
    const struct Case {
        DWORD visibleOnly, skipFirst;
        int first, last;
    } cases[] = {  // the title "大单/统计:" is proposed without the characters no file name takes
        {1, 0, 5, 15},
        {0, 0, 1, 30},
        {1, 1, 5, 15},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that the counts of proposed names and boxes below are those
        // of a single export.
        SaveAnswer save;
        wsptest::BoxRecorder boxes;
        const std::filesystem::path file = dir / ("grid" + std::to_string(c.visibleOnly) + std::to_string(c.skipFirst) + ".csv");
        save.path = WidePath(file);
        ExportGridToCSV(&grid, nullptr, L"大单/统计:", c.visibleOnly, c.skipFirst);
        // Leaving out the first column takes the name from the header as well as from the rows.
        std::string expected = kBom + (c.skipFirst ? Line({L"\"\t代码\t\"", L"\"涨幅\""}) : header);
        for (int r = c.first; r <= c.last; ++r)
            expected += Row(r, c.skipFirst != 0);
        EXPECT_EQ(ReadBytes(file), Utf16LeBytes(expected)) << c.visibleOnly << c.skipFirst;
        ASSERT_EQ(save.proposed.size(), 1u);
        // The slash and the colon are gone from the title. Only the start and the last five
        // characters, 秒.csv, are compared; the part between them is left open.
        EXPECT_EQ(save.proposed[0].rfind(L"大单统计", 0), 0u);
        EXPECT_EQ(save.proposed[0].substr(save.proposed[0].size() - 5), L"秒.csv");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    }
}

// The rows a visible-only export takes: from the top row shown, as many as the client height
// holds (the cut last one counted), never past the grid's end; all data rows otherwise.
TEST_F(GridExport, VisibleRowWindows)
{
    // Unlike last in the test above, end is one past the last row: 40 + 11 = 51. With 8 rows the
    // window 1 + 11 = 12 is cut to 8, and with the header alone first equals end, an empty range.
    const struct Case {
        int rows, scroll;
        bool visibleOnly;
        int first, end;
    } cases[] = {
        {100, 39, true, 40, 51},   // scrolled to row 40, room for 11 rows
        {100, 0, true, 1, 12},
        {100, 0, false, 1, 100},
        {14, 0, true, 1, 12},
        {8, 0, true, 1, 8},        // fewer rows than room: up to the last
        {1, 0, true, 1, 1},        // the header alone: nothing
        {1, 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        grid.SetRowCount(c.rows);
        for (int r = 0; r < c.rows; ++r)
            grid.SetRowHeight(r, r == 0 ? 24 : 20);
        // The cases share one grid, so the position goes back to the top before the new row count
        // is laid out; otherwise the scroll of the case before could carry over.
        grid.SetScrollPos32(SB_VERT, 0);
        grid.Refresh();
        pt::Pump();
        grid.SetScrollPos32(SB_VERT, c.scroll);
        pt::Pump();
        // No valid row is -1, so an output the call leaves untouched fails the comparison.
        int first = -1, end = -1;
        GetGridVisibleRows(grid, c.visibleOnly, first, end);
        EXPECT_EQ(first, c.first) << c.rows << " rows, scrolled " << c.scroll << ", visible only " << c.visibleOnly;
        EXPECT_EQ(end, c.end) << c.rows << " rows, scrolled " << c.scroll << ", visible only " << c.visibleOnly;
    }
}

TEST_F(GridExport, SecondGridFollowsItsMark)
{
    CGridOwner owner2;
    owner2.prefix = L"自选";
    ASSERT_TRUE(owner2.CreateTop(900, 240));
    CGridCtrlSys grid2;
    ASSERT_TRUE(grid2.Create(CRect(0, 0, 900, 229), &owner2, kGridId, WS_CHILD | WS_VISIBLE));
    grid2.SetVirtualMode(TRUE);
    grid2.SetColumnCount(3);
    grid2.SetFixedRowCount(1);
    grid2.SetRowCount(3);
    pt::Pump();
    SaveAnswer save;
    wsptest::BoxRecorder boxes;
    const std::filesystem::path file = dir / "two.csv";
    save.path = WidePath(file);
    // Both grids go into one file, first the main one, then the second behind its mark.
    ExportGridToCSV(&grid, &grid2, L"列表", 0, 0);
    // Read back as UTF-8 because the end of the file is compared with text here, not the whole
    // file with bytes.
    const std::string bytes = CsvAsUtf8(ReadBytes(file));
    ASSERT_EQ(bytes.rfind(kBom, 0), 0u);
    // The second part opens with the line 自选股 and repeats the header before its two rows. Its
    // prefix 自选 proves that the cells were asked from owner2.
    const std::string tail = Line({L"\"自选股\""}) + Line({L"\"名称\"", L"\"\t代码\t\"", L"\"涨幅\""}) +
                             Line({L"\"自选1\"", L"\"\t600001\t\"", L"\"-1.25%\""}) +
                             Line({L"\"自选2\"", L"\"\t600002\t\"", L"\"+0.00\""});
    // Must stop the test when the file is shorter: the subtraction below is unsigned and would
    // wrap to a huge position, on which substr throws.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    // The fixture's TearDown knows only its own owner, so this window is closed here.
    owner2.DestroyWindow();
}

// A grid without rows has nothing to export: no file, and the user is told so instead of a
// success. With rows only in the second grid the chosen file is started anew, not appended to.
TEST_F(GridExport, EmptyGridsAreNothingToExportAndTheFileIsStartedAnew)
{
    CGridOwner owner2;
    owner2.prefix = L"自选";
    ASSERT_TRUE(owner2.CreateTop(900, 240));
    CGridCtrlSys grid2;
    ASSERT_TRUE(grid2.Create(CRect(0, 0, 900, 229), &owner2, kGridId, WS_CHILD | WS_VISIBLE));
    grid2.SetVirtualMode(TRUE);
    grid2.SetColumnCount(3);
    grid2.SetFixedRowCount(1);
    grid2.SetRowCount(2);
    pt::Pump();
    // Zero rows takes away the header too, unlike a row count of 1, which would leave it.
    grid.SetRowCount(0);
    pt::Pump();
    {
        SaveAnswer save;
        wsptest::BoxRecorder boxes;
        // A usable path is supplied, so a missing file cannot be put down to a cancelled dialog.
        save.path = WidePath(dir / "none.csv");
        ExportGridToCSV(&grid, nullptr, L"列表", 1, 0);
        EXPECT_FALSE(std::filesystem::exists(dir / "none.csv"));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"没有可导出的数据.");
    }
    const std::filesystem::path file = dir / "second.csv";
    { std::ofstream(file) << "older lines\r\n"; }
    // The first SaveAnswer ended with the block above and gave its hook back; this one records the
    // second export alone.
    SaveAnswer save;
    wsptest::BoxRecorder boxes;
    save.path = WidePath(file);
    ExportGridToCSV(&grid, &grid2, L"列表", 0, 0);
    // The empty first grid leaves no trace, not even a header: the mark line of the second follows
    // the byte-order mark directly, and the older lines are gone.
    EXPECT_EQ(ReadBytes(file), Utf16LeBytes(kBom + Line({L"\"自选股\""}) +
                                            Line({L"\"名称\"", L"\"\t代码\t\"", L"\"涨幅\""}) +
                                            Line({L"\"自选1\"", L"\"\t600001\t\"", L"\"-1.25%\""})));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    owner2.DestroyWindow();
}

TEST_F(GridExport, CancelWritesNothingAndAFailureIsReported)
{
    {
        SaveAnswer save;  // no path: the dialog is cancelled
        wsptest::BoxRecorder boxes;
        ExportGridToCSV(&grid, nullptr, L"大单统计", 1, 0);
        // The dialog did open once, so the lack of boxes and files comes from the Cancel and not
        // from an export that ended earlier.
        EXPECT_EQ(save.shown, 1);
        EXPECT_TRUE(boxes.boxes.empty());
        EXPECT_TRUE(std::filesystem::is_empty(dir));
    }
    {
        { std::ofstream(dir / "plain") << "x"; }
        SaveAnswer save;
        wsptest::BoxRecorder boxes;
        // "plain" is a file, so nothing can be created beneath it. This makes the write fail
        // without depending on access rights.
        save.path = WidePath(dir / "plain" / "out.csv");
        ExportGridToCSV(&grid, nullptr, L"大单统计", 1, 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        // The box names the path the user chose, and the file standing in its way keeps its
        // content.
        EXPECT_EQ(boxes.boxes[0].text, L"导出失败 " + save.path);
        EXPECT_EQ(ReadBytes(dir / "plain"), "x");
    }
}

// A list's symbol cells hold their rise/fall mark before the number ("-" then "-0.72"): the
// export writes the number as the cell shows it, once signed. With the workbook type the same
// cells go into an .xlsx sheet, numbers as numbers, the code as a text without its TABs.
TEST(GridSymbolExport, TextAndWorkbookHoldTheNumbersAsShown)
{
    CWinApp app{L"vexatest"};
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 600, 200, nullptr, nullptr));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 200), &owner, kGridId, WS_CHILD | WS_VISIBLE));
    // This grid is not virtual: it keeps its own cells, so the texts and sort values are stored in
    // them below.
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(3);
    // The first character of a symbol cell is its mark and the rest the number: "--0.72" is a fall
    // mark and -0.72, "+0.25" a rise mark and 0.25, " 0.00" a blank mark and 0.00.
    const wchar_t* const kCells[3][4] = {{L"代码", L"涨跌", L"涨幅%", L"金额"},
                                         {L"600000", L"--0.72", L"--1.56", L"6.11亿"},
                                         {L"600004", L"+0.25", L" 0.00", L"-"}};
    // The header row is left at zeros and not used, because sort values are set from row 1 on.
    const float kSort[3][4] = {{}, {FLT_MAX, -0.72f, -1.56f, 6.11e8f}, {FLT_MAX, 0.25f, 0.f, 0.f}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // The cell's class is chosen before its text and sort value are set, so both go into
            // the CGridCellSymbol. The headers stay ordinary cells and are exported whole.
            if (r > 0 && (c == 1 || c == 2))
                grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol));
            grid.SetItemText(r, c, kCells[r][c]);
            if (r > 0)
                grid.GetCell(r, c)->SetCompareFloat(kSort[r][c]);
        }
    pt::Pump();
    const std::filesystem::path dir = TestFolder("grid-symbol-export");
    {
        SaveAnswer save;
        wsptest::BoxRecorder boxes;
        save.path = WidePath(dir / "list.csv");
        ExportGridToCSV(&grid, nullptr, L"列表", 0, 0);
        // -0.72 is written with one minus sign and 0.25 with none. The amount stays 6.11亿 as
        // shown, although its sort value is 6.11e8, and a lone "-" in an ordinary cell is kept.
        EXPECT_EQ(ReadBytes(dir / "list.csv"),
                  Utf16LeBytes(kBom + Line({L"\"\t代码\t\"", L"\"涨跌\"", L"\"涨幅%\"", L"\"金额\""}) +
                               Line({L"\"\t600000\t\"", L"\"-0.72\"", L"\"-1.56\"", L"\"6.11亿\""}) +
                               Line({L"\"\t600004\t\"", L"\"0.25\"", L"\"0.00\"", L"\"-\""})));
    }
    {
        SaveAnswer save;
        wsptest::BoxRecorder boxes;
        // The extension of the chosen file selects the workbook; the call is otherwise the one
        // that wrote the text file.
        save.path = WidePath(dir / "list.xlsx");
        ExportGridToCSV(&grid, nullptr, L"列表", 0, 0);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, L"导出数据成功.");
    }
    excel::_Workbook book;
    ASSERT_EQ(book.Open(WidePath(dir / "list.xlsx").c_str()), excel::EWE_None);
    const excel::_Worksheet& sheet = *book.GetItem(1);
    EXPECT_EQ(std::wstring(sheet.GetText(1, 1).GetString()), L"代码");
    // ParsePlainNumber would accept 600000, so it is the column, not the text, that keeps a code
    // from becoming a number.
    EXPECT_EQ(std::wstring(sheet.GetText(2, 1).GetString()), L"600000") << "the code a text, without TABs";
    ASSERT_NE(sheet.GetItem(2, 2), nullptr);
    EXPECT_TRUE(sheet.GetItem(2, 2)->bNumber);
    // The value must come from the text shown: the sort value is a float, and -0.72f widened to
    // double is too far from -0.72 for this comparison.
    EXPECT_DOUBLE_EQ(sheet.GetItem(2, 2)->dValue, -0.72);
    EXPECT_DOUBLE_EQ(sheet.GetItem(3, 3)->dValue, 0.0);
    EXPECT_EQ(std::wstring(sheet.GetText(2, 4).GetString()), L"6.11亿") << "a figure with its unit stays as shown";
    EXPECT_EQ(std::wstring(sheet.GetText(3, 4).GetString()), L"-");
    owner.DestroyWindow();
}

TEST(ExportFields, PlainNumbersAreNumbersAndEverythingElseIsText)
{
    // A number has to fill the whole text. Reading as far as possible would take 1.2 from "1.2.3"
    // and 14 from "14:05:00"; both must be refused, as must a unit, a percent sign, a lone sign or
    // point and an empty text.
    const struct {
        const wchar_t* text;
        bool number;
        double value;
    } cases[] = {{L"8.27", true, 8.27}, {L"-0.72", true, -0.72}, {L"+1.25", true, 1.25}, {L"1600", true, 1600},
                 {L"6.11亿", false, 0}, {L"1.26%", false, 0}, {L"-", false, 0}, {L"", false, 0},
                 {L"1.2.3", false, 0}, {L"14:05:00", false, 0}, {L".", false, 0}, {L"600000", true, 600000}};
    for (const auto& c : cases) {
        double d = 0;
        EXPECT_EQ(ParsePlainNumber(c.text, d), c.number) << std::wstring(c.text);
        // The value is compared only for accepted texts; what d holds after a refusal is left
        // open.
        if (c.number)
            EXPECT_DOUBLE_EQ(d, c.value) << std::wstring(c.text);
    }
}

// ---- the tick workbook --------------------------------------------------------------------------

namespace {

// The cells of the first sheet of an .xlsx, by row and column (from 1), through its shared strings.
std::map<std::pair<int, int>, std::string> ReadSheet(const std::filesystem::path& xlsx, const std::filesystem::path& into)
{
    std::map<std::pair<int, int>, std::string> cells;
    // The workbook is unpacked and its XML read directly, without excel::_Workbook, so a mistake
    // shared by our writer and reader would still show.
    EXPECT_TRUE(CMyZip::Zip_UnPackFiles(WidePath(xlsx).c_str(), WidePath(into).c_str())) << CMyZip::LastError();
    std::vector<std::string> shared;
    TiXmlDocument strings;
    // Each string item adds one entry, an empty one when it has no text, because cells refer to
    // strings by position; skipping one would shift the rest.
    if (strings.LoadFile((into / "xl" / "sharedStrings.xml").string().c_str()))
        for (TiXmlElement* si = strings.RootElement()->FirstChildElement("si"); si; si = si->NextSiblingElement("si"))
            shared.push_back(si->FirstChildElement("t") && si->FirstChildElement("t")->GetText()
                                 ? si->FirstChildElement("t")->GetText()
                                 : "");
    TiXmlDocument sheet;
    EXPECT_TRUE(sheet.LoadFile((into / "xl" / "worksheets" / "sheet1.xml").string().c_str()));
    TiXmlElement* data = sheet.RootElement() ? sheet.RootElement()->FirstChildElement("sheetData") : nullptr;
    for (TiXmlElement* row = data ? data->FirstChildElement("row") : nullptr; row; row = row->NextSiblingElement("row"))
        for (TiXmlElement* c = row->FirstChildElement("c"); c; c = c->NextSiblingElement("c")) {
            const std::string ref = c->Attribute("r") ? c->Attribute("r") : "";
            TiXmlElement* v = c->FirstChildElement("v");
            // Cells without a value are left out of the map, so a count of 0 means nothing is
            // shown there.
            if (ref.empty() || !v || !v->GetText())
                continue;
            // Takes one column letter and then the row: "C5" gives column 3, row 5. That covers
            // columns A to Z; the tick sheet uses four.
            const int col = ref[0] - 'A' + 1;
            const int r = std::atoi(ref.c_str() + 1);
            const char* t = c->Attribute("t");
            const size_t i = size_t(std::atoi(v->GetText()));
            // With type "s" the value is an index into the shared strings; any other cell gives
            // its value as written.
            cells[{r, col}] = t && std::string(t) == "s" && i < shared.size() ? shared[i] : v->GetText();
        }
    return cells;
}

}  // namespace

// Adds nothing to CenterFixture but a suite name. The base also puts the merchandise's name back,
// which the next test but one changes.
class TickWorkbook : public CenterFixture {};

TEST_F(TickWorkbook, NothingForAMissingMerchandiseTicksOrCaption)
{
    CTickArray ticks;
    ticks.Add(Deal(At(930), 10.5f, 100, ETKSell));
    CTickArray none;
    SaveAnswer save;
    wsptest::BoxRecorder boxes;
    ExportTimeSaleToExcel(nullptr, ticks, L"2024年06月03日", 0);
    ExportTimeSaleToExcel(merch, none, L"2024年06月03日", 0);
    ExportTimeSaleToExcel(merch, ticks, L"", 0);
    // No dialog was even opened: the missing input is noticed before the user is asked for a path,
    // and no message follows.
    EXPECT_EQ(save.shown, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TickWorkbook, SheetHoldsTheCaptionAndTheTicks)
{
    // The slash tests both uses of the name: it is dropped from the proposed file name below but
    // stays in the sheet's cell.
    merch->m_MerchInfo.m_StrMerchCnName = L"浦发/银行";
    CTickArray ticks;
    ticks.Add(Deal(At(930), 10.5f, 100, ETKSell));
    ticks.Add(Deal(At(1015, 30), 10.52f, 0, ETKBuy));
    ticks.Add(Deal(CGmtTime(0), 10.53f, 300, ETKBuy));  // no time: its row stays empty
    ticks.Add(Deal(At(1459, 59), 10.6f, 2500, ETKUnknown));
    const std::filesystem::path dir = TestFolder("workbook");
    const std::filesystem::path file = dir / "ticks.xlsx";
    { std::ofstream(file) << "an older file"; }
    SaveAnswer save;
    save.path = WidePath(file);
    wsptest::BoxRecorder boxes;
    ExportTimeSaleToExcel(merch, ticks, L"2024年06月03日", 0);
    ASSERT_EQ(save.proposed.size(), 1u);
    const std::wstring& proposed = save.proposed[0];
    EXPECT_EQ(proposed.rfind(L"浦发银行(600000)", 0), 0u) << wsptest::U8(proposed);
    // The last six characters are 分.xlsx; what stands between the code and them is not checked.
    EXPECT_EQ(proposed.substr(proposed.size() - 6), L"分.xlsx") << wsptest::U8(proposed);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出EXCEL成功.");
    const std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 4u);
    // A zip begins with "PK", so the older text has been replaced and not written behind.
    EXPECT_EQ(bytes.substr(0, 2), "PK");
    auto cells = ReadSheet(file, dir / "unpacked");
    // Ticks start in row 3, so the fourth, at 14:59:59, is in row 6 with its seconds dropped. The
    // volume 2500 gets a thousands separator and the volume 0 becomes "-".
    const std::map<std::pair<int, int>, std::string> expected = {
        {{1, 1}, "代码600000"}, {{1, 2}, "浦发/银行"}, {{1, 3}, "2024年06月03日"},
        {{2, 1}, "时间"}, {{2, 2}, "性质"}, {{2, 3}, "价格"}, {{2, 4}, "单量"},
        {{3, 1}, "09:30"}, {{3, 2}, "B"}, {{3, 3}, "10.50"}, {{3, 4}, "100"},
        {{4, 1}, "10:15"}, {{4, 2}, "A"}, {{4, 3}, "10.52"}, {{4, 4}, "-"},
        {{6, 1}, "14:59"}, {{6, 3}, "10.60"}, {{6, 4}, "2,500"},
    };
    // Looking up a missing cell this way adds an empty text to the map, so the cells that must be
    // absent are not listed above but checked with count.
    for (const auto& [at, text] : expected)
        EXPECT_EQ(cells[at], text) << at.first << "," << at.second;
    EXPECT_EQ(cells.count({5, 1}), 0u) << "the tick without a time leaves its row empty";
    EXPECT_EQ(cells.count({6, 2}), 0u) << "no side, no nature";
}

// In a Hong Kong market a deal of a special kind (odd lot, off-exchange, auction...) is marked "T";
// one matched at the ask or the bid keeps its side.
TEST_F(TickWorkbook, HongKongSpecialDealsAreMarkedT)
{
    // Market 2002 lies in the range 2001 to 2020 where TimeSaleNature gives the "T".
    CMerch* hk = center->GetMerchManager()->FindMerch(L"00700", 2002);
    ASSERT_NE(hk, nullptr);
    auto Typed = [](CTick t, char c) {
        t.m_dwFlag = DWORD(c);
        return t;
    };
    CTickArray ticks;
    ticks.Add(Typed(Deal(At(930), 372.2f, 100, ETKBuy), 'A'));
    ticks.Add(Typed(Deal(At(931), 372.0f, 200, ETKSell), 'B'));
    ticks.Add(Typed(Deal(At(932), 372.0f, 30, ETKSell), 'D'));
    ticks.Add(Typed(Deal(At(933), 372.4f, 500, ETKBuy), 'U'));
    // No mark is set here, so the deal shows its side like the one marked 'A'.
    ticks.Add(Deal(At(934), 372.4f, 500, ETKBuy));
    const std::filesystem::path dir = TestFolder("workbook-hk");
    const std::filesystem::path file = dir / "hk.xlsx";
    SaveAnswer save;
    save.path = WidePath(file);
    wsptest::BoxRecorder boxes;
    ExportTimeSaleToExcel(hk, ticks, L"2024年06月03日", 0);
    auto cells = ReadSheet(file, dir / "unpacked");
    // make_pair is spelled out because the commas of a braced key would split the macro's
    // arguments.
    EXPECT_EQ(cells[std::make_pair(3, 2)], "A");
    EXPECT_EQ(cells[std::make_pair(4, 2)], "B");
    EXPECT_EQ(cells[std::make_pair(5, 2)], "T");
    EXPECT_EQ(cells[std::make_pair(6, 2)], "T");
    EXPECT_EQ(cells[std::make_pair(7, 2)], "A");
}

TEST_F(TickWorkbook, AFileThatCannotBeWrittenIsReportedAndCancelWritesNothing)
{
    CTickArray ticks;
    ticks.Add(Deal(At(930), 10.5f, 100, ETKSell));
    const std::filesystem::path dir = TestFolder("workbook-fail");
    { std::ofstream(dir / "plain") << "x"; }
    {
        // Without a path the dialog is cancelled: it is shown once and the export ends without a
        // message.
        SaveAnswer save;
        wsptest::BoxRecorder boxes;
        ExportTimeSaleToExcel(merch, ticks, L"2024年06月03日", 0);
        EXPECT_EQ(save.shown, 1);
        EXPECT_TRUE(boxes.boxes.empty());
    }
    SaveAnswer save;
    save.path = WidePath(dir / "plain" / "ticks.xlsx");
    wsptest::BoxRecorder boxes;
    ExportTimeSaleToExcel(merch, ticks, L"2024年06月03日", 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"导出失败 " + save.path);
    // The type also holds the bits for the buttons; the mask leaves the icon, which must be the
    // error one.
    EXPECT_EQ(boxes.boxes[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
    EXPECT_EQ(ReadBytes(dir / "plain"), "x");
}
