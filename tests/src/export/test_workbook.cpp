// Workbooks written and read back: texts, numbers, colours, alignment, sheet names and the
// active sheet survive the trip; a save replaces the old file or leaves it untouched; damaged
// files, old binary workbooks and files of other spreadsheet programs through the reader.
#include "export/Workbook.h"

#include "commonlib/Zip.h"
#include "export/export_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace exporttest;

namespace {

// CW2A is a temporary that owns its buffer, so the text is copied into the string before the
// temporary ends. The result feeds the failure messages.
std::string WbU8(const wchar_t* text)
{
    return std::string(CW2A(text, CP_UTF8));
}

CString WbPathOf(const std::filesystem::path& p)
{
    return CString(WidePath(p).c_str());
}

// Parent folders are created first, since part names such as xl/worksheets/sheet1.xml bring their
// own. The stream is a temporary and closes at the end of its statement, so the bytes are on hand
// for a reader on return. Binary mode keeps line ends as given, and an existing file is replaced.
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// A package made of the given parts (name -> bytes).
void PackParts(const std::filesystem::path& xlsx, const std::vector<std::pair<std::string, std::string>>& parts)
{
    // The parts are laid out as real files in a folder beside the package, other.xlsx.parts for
    // other.xlsx, because the packer takes a base folder and names relative to it.
    const std::filesystem::path base = xlsx.parent_path() / (xlsx.filename().string() + ".parts");
    // Parts left from an earlier run are cleared away, so the folder holds just the parts of the
    // present call.
    std::filesystem::remove_all(base);
    std::vector<std::wstring> names;
    for (const auto& [name, bytes] : parts) {
        WriteFileBytes(base / name, bytes);
        names.push_back(std::wstring(CA2W(name.c_str(), CP_UTF8)));
    }
    // ASSERT leaves only this function, not the test that called it. After a failed packing the
    // caller goes on and then fails at its own check of Open.
    ASSERT_TRUE(CMyZip::Zip_PackFiles(WidePath(xlsx).c_str(), WidePath(base).c_str(), names)) << CMyZip::LastError();
}

// The Id must equal the r:id in kBook, as that pair is what leads from the sheet's name to its
// part. The target is relative to the xl folder, so it means xl/worksheets/sheet1.xml.
const char kRels[] =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"ws\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
const char kBook[] =
    "<?xml version=\"1.0\"?><workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<sheets><sheet name=\"数据\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

// The rows are inserted as they stand, without escaping, so the caller supplies finished markup
// and may supply bad references or values on purpose.
std::string SheetXml(const std::string& rows)
{
    return "<?xml version=\"1.0\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

}  // namespace

TEST(Workbook, RoundTripKeepsCellsSheetsAndColours)
{
    const std::filesystem::path dir = TestFolder("workbook-trip");
    excel::_Workbook book;
    // The pointers of the earlier sheets are used after later calls to Add, so the book has to
    // keep its sheets at fixed addresses while it grows.
    excel::_Worksheet* first = book.Add(L"自选股");
    excel::_Worksheet* second = book.Add(L"沪深A股 (2)");
    excel::_Worksheet* third = book.Add();
    ASSERT_EQ(book.GetCount(), 3);
    // A sheet added without a name is named after its position, here the third.
    EXPECT_EQ(third->GetName(), CString(L"Sheet3"));
    // The colour is a long long so that -1 can mean none while 0 stays a real colour, black.
    // Column 52 is AZ (26 + 26), past the single letters. Row 1048576 and column 16384 are the
    // last ones a sheet has, so an index that is off by one fails there.
    const struct Case {
        long row, col;
        const wchar_t* text;  // null: the number
        double number;
        long long color;  // -1: none
    } cases[] = {
        {1, 1, L"代码600000", 0, -1},
        {1, 2, L"-0.12", 0, 225},             // a text that looks like a number stays a text
        {1, 3, L"+1.30", 0, 32512},
        {2, 1, L"\t000001\t", 0, -1},         // tabs and leading zeros kept
        {2, 2, L"  两个  空格  ", 0, -1},      // white space kept as it is
        {2, 3, L"<a href=\"x\">&amp;'</a>", 0, 0},  // markup characters, black
        {3, 1, nullptr, -0.12, -1},
        {3, 2, nullptr, 12345678901.5, 16711680},
        {3, 52, L"AZ", 0, 8355711},
        {1048576, 16384, L"最后一格", 0, 65280},
        {4, 1, L"", 0, 32896},                // an empty text that only carries a colour
    };
    for (const Case& c : cases) {
        if (c.text)
            first->SetItem(c.row, c.col, c.text);
        else
            first->SetNumber(c.row, c.col, c.number);
        // The colour is set after the value, on a cell that already exists, and cells with -1 are
        // never touched by SetColor.
        if (c.color >= 0) {
            first->SetColor(c.row, c.col, DWORD(c.color));
        }
    }
    first->SetItem(0, 1, L"outside");  // outside the sheet: ignored
    first->SetItem(1, excel::kMaxColumns + 1, L"outside");
    second->SetHorizontalAlignment(excel::kAlignCenter);
    second->SetItem(1, 1, L"居中");
    // Sheet numbers count from 1, so the active sheet is the second one, not the default first.
    book.SetActiveSheet(2);
    const std::filesystem::path file = dir / "trip.xlsx";
    CString error;
    // The rest of the test reads the saved file, so a failed save ends it here.
    ASSERT_TRUE(book.SaveAs(WbPathOf(file), &error)) << WbU8(error.GetString());

    excel::_Workbook back;
    CString detail;
    ASSERT_EQ(back.Open(WbPathOf(file), &detail), excel::EWE_None) << WbU8(detail.GetString());
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_EQ(back.GetItem(1)->GetName(), CString(L"自选股"));
    EXPECT_EQ(back.GetItem(2)->GetName(), CString(L"沪深A股 (2)"));
    EXPECT_EQ(back.GetActiveSheetIndex(), 2);
    EXPECT_EQ(back.Find(L"自选股"), 1);
    // Names are found without regard to case: the sheet was named "Sheet3".
    EXPECT_EQ(back.Find(L"sheet3"), 3);
    const excel::_Worksheet& sheet = *back.GetItem(1);
    for (const Case& c : cases) {
        // Even the case with an empty text must come back as a cell, because it carries a colour;
        // dropping it as blank would lose the colour.
        const excel::T_Cell* cell = sheet.GetItem(c.row, c.col);
        ASSERT_NE(cell, nullptr) << c.row << "," << c.col;
        if (c.text) {
            EXPECT_FALSE(cell->bNumber) << c.row << "," << c.col;
            EXPECT_EQ(std::wstring(cell->StrText.GetString()), std::wstring(c.text)) << c.row << "," << c.col;
        } else {
            EXPECT_TRUE(cell->bNumber) << c.row << "," << c.col;
            EXPECT_DOUBLE_EQ(cell->dValue, c.number);
            EXPECT_TRUE(sheet.GetText(c.row, c.col).IsEmpty()) << "a number is no text";
        }
        // The flag is compared separately from the value, so a cell set to black (0) can't be
        // confused with a cell without colour.
        EXPECT_EQ(cell->bColor, c.color >= 0) << c.row << "," << c.col;
        if (c.color >= 0) {
            EXPECT_EQ(cell->dwColor, DWORD(c.color)) << c.row << "," << c.col;
        }
    }
    // Eleven cases give eleven cells. The two writes outside the sheet added nothing, and the
    // reader made no extra cells between the far corner and the rest.
    EXPECT_EQ(sheet.GetCellCount(), std::size(cases));
    long r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    ASSERT_TRUE(sheet.GetUsedRange(r0, c0, r1, c1));
    EXPECT_EQ(r0, 1);
    EXPECT_EQ(c0, 1);
    EXPECT_EQ(r1, 1048576);
    EXPECT_EQ(c1, 16384);
    // Alignment belongs to a sheet. The first sheet was left alone, so it must not pick up the
    // centring of the second.
    EXPECT_EQ(sheet.GetHorizontalAlignment(), excel::kAlignGeneral);
    EXPECT_EQ(back.GetItem(2)->GetHorizontalAlignment(), excel::kAlignCenter);
    EXPECT_EQ(back.GetItem(2)->GetText(1, 1), CString(L"居中"));
    EXPECT_FALSE(back.GetItem(3)->GetUsedRange(r0, c0, r1, c1)) << "an empty sheet has no used range";
}

TEST(Workbook, SheetEditsClearRangesAndDeleteSheets)
{
    excel::_Workbook book;
    excel::_Worksheet* sheet = book.Add(L"a");
    for (long r = 1; r <= 4; ++r)
        for (long c = 1; c <= 4; ++c)
            sheet->SetItem(r, c, L"x");
    sheet->SetColor(2, 2, 255);
    // SetItem replaces the text only, so a cell can be rewritten without setting its colour again.
    sheet->SetItem(2, 2, L"y");  // a new text keeps the cell's colour
    ASSERT_NE(sheet->GetItem(2, 2), nullptr);
    EXPECT_TRUE(sheet->GetItem(2, 2)->bColor);
    // Both corners belong to the range: rows 2 to 3 by columns 2 to 3 are four cells, which leaves
    // 12 of the 16. A cleared cell is gone together with its colour, so GetItem gives null.
    sheet->ClearRange(2, 2, 3, 3);
    EXPECT_EQ(sheet->GetCellCount(), 12u);
    EXPECT_EQ(sheet->GetItem(2, 2), nullptr);
    // This cell shares a row with the cleared block and the next one a column, so clearing must
    // not spread to whole rows or columns.
    EXPECT_EQ(sheet->GetText(2, 4), CString(L"x"));
    EXPECT_EQ(sheet->GetText(4, 2), CString(L"x"));
    EXPECT_FALSE(book.Delete(1)) << "a workbook keeps one sheet";
    book.Add(L"b");
    book.Add(L"c");
    book.SetActiveSheet(3);
    // Deleting sheet 2 moves "c" from number 3 to number 2. The stored active number has to move
    // with it, or it would point past the end of the book.
    EXPECT_TRUE(book.Delete(2));
    EXPECT_EQ(book.GetCount(), 2);
    EXPECT_EQ(book.GetActiveSheet()->GetName(), CString(L"c")) << "the active sheet follows its sheet";
    EXPECT_FALSE(book.Delete(5));
}

TEST(Workbook, SaveReplacesTheFileOrLeavesItUntouched)
{
    const std::filesystem::path dir = TestFolder("workbook-save");
    const std::filesystem::path file = dir / "live.xlsx";
    // The old content is no workbook at all, so the save has to replace the file without needing
    // to read it.
    WriteFileBytes(file, "an older file");
    excel::_Workbook book;
    book.Add(L"one")->SetItem(1, 1, L"新");
    ASSERT_TRUE(book.SaveAs(WbPathOf(file)));
    excel::_Workbook back;
    ASSERT_EQ(back.Open(WbPathOf(file)), excel::EWE_None);
    EXPECT_EQ(back.GetItem(1)->GetText(1, 1), CString(L"新"));
    // These bytes are the reference for every failed save below. Comparing bytes, not cells, also
    // catches a file that was rewritten with the same content.
    const std::string saved = ReadBytes(file);

    // The name limit is 31 characters, so 32 is the first length refused. "ONE" clashes with the
    // sheet "one" because names are compared without case.
    const struct Case {
        const char* what;
        const wchar_t* sheet;  // a second sheet's name
        bool folderMissing;
    } cases[] = {
        {"a name with a slash", L"a/b", false},
        {"a name of 32 characters", L"12345678901234567890123456789012", false},
        {"a name taken twice", L"ONE", false},
        {"a name starting with an apostrophe", L"'x", false},
        {"a folder that does not exist", L"two", true},
    };
    for (const Case& c : cases) {
        excel::_Workbook bad;
        bad.Add(L"one")->SetItem(1, 1, L"坏");
        // Add accepts the bad name without complaint as far as the test goes; the refusal is
        // expected from SaveAs.
        bad.Add(c.sheet);
        const std::filesystem::path target = c.folderMissing ? dir / "missing" / "live.xlsx" : file;
        CString error;
        EXPECT_FALSE(bad.SaveAs(WbPathOf(target), &error)) << c.what;
        // Position 0 means that the message begins with the general text for a failed write; what
        // follows it is left open.
        EXPECT_EQ(error.Find(excel::WorkbookErrorText(excel::EWE_WriteFailed)), 0) << c.what;
        EXPECT_EQ(ReadBytes(file), saved) << c.what << ": the old file is kept";
        EXPECT_FALSE(std::filesystem::exists(target.parent_path() / "missing")) << c.what;
    }
    // The count is taken before empty.xlsx is written to the same folder, since that file would be
    // counted as a leftover.
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        entries += e.path().filename() != "live.xlsx";
    EXPECT_EQ(entries, 0u) << "no temporary file is left behind";

    excel::_Workbook none;  // no sheet at all: saved with an empty one
    ASSERT_TRUE(none.SaveAs(WbPathOf(dir / "empty.xlsx")));
    ASSERT_EQ(back.Open(WbPathOf(dir / "empty.xlsx")), excel::EWE_None);
    EXPECT_EQ(back.GetCount(), 1);
    std::filesystem::remove(dir / "empty.xlsx");
}

TEST(Workbook, DamagedAndForeignFilesAreRefusedWithTheirReason)
{
    const std::filesystem::path dir = TestFolder("workbook-damaged");
    excel::_Workbook good;
    good.Add(L"s")->SetItem(1, 1, L"完好");
    ASSERT_TRUE(good.SaveAs(WbPathOf(dir / "good.xlsx")));
    const std::string goodBytes = ReadBytes(dir / "good.xlsx");

    // The length is given explicitly, and the case below appends 504 zero bytes, so the file is
    // 512 bytes long. The signature alone must lead to EWE_OldFormat and not to a general damage
    // report.
    const std::string oleHead("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    // Each case builds its own file at the path it is given, or nothing at all for "missing". A
    // null because leaves the wording of the detail unchecked. Some lambdas hold goodBytes and
    // oleHead by reference, so these must outlive the loop that calls them.
    const struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        excel::E_WorkbookError expected;
        const wchar_t* because = nullptr;  // a word of the detail
    } cases[] = {
        {"missing", [](const std::filesystem::path&) {}, excel::EWE_OpenFailed},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directories(p); }, excel::EWE_OpenFailed},
        {"old binary workbook", [&](const std::filesystem::path& p) { WriteFileBytes(p, oleHead + std::string(504, '\0')); },
         excel::EWE_OldFormat},
        {"empty", [](const std::filesystem::path& p) { WriteFileBytes(p, ""); }, excel::EWE_Damaged},
        {"text", [](const std::filesystem::path& p) { WriteFileBytes(p, "\xFF\xFE代码\r\n"); }, excel::EWE_Damaged},
        {"cut in half", [&](const std::filesystem::path& p) { WriteFileBytes(p, goodBytes.substr(0, goodBytes.size() / 2)); },
         excel::EWE_Damaged},
        {"a byte of the sheet's data flipped",
         [&](const std::filesystem::path& p) {
             // Past the sheet's local header (30 bytes and its name) lies its compressed data.
             std::string b = goodBytes;
             // The name appears first in the sheet's local header; the directory at the end of the
             // package repeats it later. The name has 24 characters, so at + 24 is its end, and 12
             // more bytes reach into the data. XOR with a nonzero value is certain to change the
             // byte.
             const size_t at = b.find("xl/worksheets/sheet1.xml");
             ASSERT_NE(at, std::string::npos);
             b[at + 24 + 12] = char(b[at + 24 + 12] ^ 0x5A);
             WriteFileBytes(p, b);
         },
         excel::EWE_Damaged},
        {"no workbook part", [](const std::filesystem::path& p) { PackParts(p, {{"xl/worksheets/sheet1.xml", SheetXml("")}}); },
         excel::EWE_Damaged, L"missing part xl/workbook.xml"},
        {"no sheet part", [](const std::filesystem::path& p) { PackParts(p, {{"xl/workbook.xml", kBook}, {"xl/_rels/workbook.xml.rels", kRels}}); },
         excel::EWE_Damaged},
        {"malformed sheet",
         [](const std::filesystem::path& p) {
             // Neither the row nor the cell is closed before sheetData ends, so the part isn't
             // well-formed XML.
             PackParts(p, {{"xl/workbook.xml", kBook}, {"xl/_rels/workbook.xml.rels", kRels},
                           {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c></sheetData>"}});
         },
         excel::EWE_Damaged},
        {"shared string out of range",
         [](const std::filesystem::path& p) {
             // The package has no shared strings part, so index 3 points past an empty table. The
             // reader must refuse it and not put in an empty text.
             PackParts(p, {{"xl/workbook.xml", kBook}, {"xl/_rels/workbook.xml.rels", kRels},
                           {"xl/worksheets/sheet1.xml", SheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>")}});
         },
         excel::EWE_Damaged, L"shared string"},
        {"cell beyond the last column",
         [](const std::filesystem::path& p) {
             // XFE is column 24 * 676 + 6 * 26 + 5 = 16385, one past the last column XFD.
             PackParts(p, {{"xl/workbook.xml", kBook}, {"xl/_rels/workbook.xml.rels", kRels},
                           {"xl/worksheets/sheet1.xml", SheetXml("<row r=\"1\"><c r=\"XFE1\" t=\"str\"><v>x</v></c></row>")}});
         },
         excel::EWE_Damaged, L"XFE1"},
        {"row beyond the last row",
         [](const std::filesystem::path& p) {
             // Row 1048577 is one past the limit. The cell has no reference of its own, so the row
             // number alone must lead to the refusal.
             PackParts(p, {{"xl/workbook.xml", kBook}, {"xl/_rels/workbook.xml.rels", kRels},
                           {"xl/worksheets/sheet1.xml", SheetXml("<row r=\"1048577\"><c t=\"str\"><v>x</v></c></row>")}});
         },
         excel::EWE_Damaged},
        {"a part larger than any workbook's",
         [](const std::filesystem::path& p) {
             // Packed small, unpacked past the reader's limit: refused while it is read.
             PackParts(p, {{"xl/workbook.xml", kBook}, {"xl/_rels/workbook.xml.rels", kRels},
                           {"xl/worksheets/sheet1.xml", SheetXml(std::string(65u << 20, ' '))}});
             // The sheet is a little over 65u << 20 = 68157440 bytes unpacked, so its parts folder
             // is removed at once and not left on the disk like the small ones.
             std::filesystem::remove_all(p.parent_path() / (p.filename().string() + ".parts"));
         },
         excel::EWE_Damaged, L"oversized"},
        {"a number that is none",
         [](const std::filesystem::path& p) {
             // A parser that stops at the first bad character would take 12 from it; the whole
             // text has to be a number.
             PackParts(p, {{"xl/workbook.xml", kBook}, {"xl/_rels/workbook.xml.rels", kRels},
                           {"xl/worksheets/sheet1.xml", SheetXml("<row r=\"1\"><c r=\"A1\"><v>12abc</v></c></row>")}});
         },
         excel::EWE_Damaged},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / (std::string(c.name) + ".xlsx");
        c.make(file);
        excel::_Workbook book;
        // The book holds a sheet before Open, so a count of 0 afterwards shows that a failed Open
        // also drops what was there before, not just what it had begun to read.
        book.Add(L"left over");
        CString detail;
        EXPECT_EQ(book.Open(WbPathOf(file), &detail), c.expected) << c.name << ": " << WbU8(detail.GetString());
        EXPECT_EQ(book.GetCount(), 0) << c.name << ": nothing half read is kept";
        // Only damage needs an explanation here; for a missing file or an old format the error
        // code is enough and the detail may be empty.
        if (c.expected == excel::EWE_Damaged) {
            EXPECT_FALSE(detail.IsEmpty()) << c.name;
        }
        if (c.because) {
            EXPECT_NE(detail.Find(c.because), -1) << c.name << ": " << WbU8(detail.GetString());
        }
    }
    EXPECT_NE(excel::WorkbookErrorText(excel::EWE_OldFormat).Find(L".xls"), -1);
    EXPECT_NE(excel::WorkbookErrorText(excel::EWE_OldFormat).Find(L".xlsx"), -1);
    EXPECT_EQ(ReadBytes(dir / "good.xlsx"), goodBytes) << "reading never writes";
}

// What other spreadsheet programs write: rich-text and inline strings, formula results,
// prefixed element names, rows and cells without references, an absolute part name.
TEST(Workbook, ReadsOtherProgramsWorkbooks)
{
    const std::filesystem::path dir = TestFolder("workbook-foreign");
    const std::filesystem::path file = dir / "other.xlsx";
    // The sheet targets are written in two ways, from the package root and with ./ and .. steps,
    // and both have to lead to parts under xl/worksheets. In the second sheet the cell after B2
    // has no reference and so becomes C2, and the row after row 2 has no number and so becomes row
    // 3.
    PackParts(file,
              {{"xl/workbook.xml",
                "<?xml version=\"1.0\"?><x:workbook xmlns:x=\"main\" xmlns:r=\"rel\"><x:bookViews><x:workbookView "
                "activeTab=\"1\"/></x:bookViews><x:sheets><x:sheet name=\"封面\" r:id=\"rA\"/><x:sheet name=\"名单\" "
                "r:id=\"rB\"/></x:sheets></x:workbook>"},
               {"xl/_rels/workbook.xml.rels",
                "<Relationships><Relationship Id=\"rA\" Target=\"/xl/worksheets/a.xml\"/><Relationship Id=\"rB\" "
                "Target=\"./worksheets/../worksheets/b.xml\"/><Relationship Id=\"rS\" Target=\"sharedStrings.xml\"/>"
                "</Relationships>"},
               {"xl/sharedStrings.xml",
                "<sst><si><t>名称</t></si><si><r><t>代</t></r><r><t xml:space=\"preserve\">码 </t></r><rPh><t>dai</t></rPh></si></sst>"},
               {"xl/worksheets/a.xml", SheetXml("<row><c t=\"inlineStr\"><is><t>封面</t></is></c></row>")},
               {"xl/worksheets/b.xml",
                "<x:worksheet xmlns:x=\"main\"><x:sheetData>"
                "<x:row r=\"2\"><x:c r=\"B2\" t=\"s\"><x:v>0</x:v></x:c><x:c t=\"s\"><x:v>1</x:v></x:c></x:row>"
                "<x:row><x:c r=\"B3\" t=\"str\"><x:f>A1</x:f><x:v>浦发银行</x:v></x:c><x:c r=\"C3\"><x:v>600000</x:v></x:c>"
                "<x:c r=\"D3\" t=\"b\"><x:v>1</x:v></x:c><x:c r=\"E3\" s=\"0\"/></x:row>"
                "</x:sheetData></x:worksheet>"}});
    excel::_Workbook book;
    CString detail;
    ASSERT_EQ(book.Open(WbPathOf(file), &detail), excel::EWE_None) << WbU8(detail.GetString());
    ASSERT_EQ(book.GetCount(), 2);
    EXPECT_EQ(book.GetItem(1)->GetText(1, 1), CString(L"封面"));
    // activeTab counts from 0 in the file, so its 1 means the second sheet, number 2 in the book's
    // own counting.
    const excel::_Worksheet* sheet = book.GetActiveSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetName(), CString(L"名单"));
    // The cell holds index 0 into the shared strings, which also count from 0.
    EXPECT_EQ(sheet->GetText(2, 2), CString(L"名称"));
    EXPECT_EQ(sheet->GetText(2, 3), CString(L"代码 ")) << "runs joined, the phonetic hint left out";
    EXPECT_EQ(sheet->GetText(3, 2), CString(L"浦发银行")) << "a formula's text result";
    ASSERT_NE(sheet->GetItem(3, 3), nullptr);
    EXPECT_TRUE(sheet->GetItem(3, 3)->bNumber) << "a code held as a number is no text";
    // The value survives as a number although GetText gives nothing for it, so a caller that wants
    // such a code must look at bNumber and dValue.
    EXPECT_DOUBLE_EQ(sheet->GetItem(3, 3)->dValue, 600000);
    EXPECT_TRUE(sheet->GetText(3, 3).IsEmpty());
    EXPECT_EQ(sheet->GetItem(3, 5), nullptr) << "a cell with only a format is empty";
    long r0 = 0, c0 = 0, r1 = 0, c1 = 0;
    // The boolean in D3 stretches the range to column 4, while E3, which has only a format,
    // doesn't stretch it to 5. The range begins at row 2 and column 2, where the first cell with
    // content lies, not at A1.
    ASSERT_TRUE(sheet->GetUsedRange(r0, c0, r1, c1));
    EXPECT_EQ(r0, 2);
    EXPECT_EQ(c0, 2);
    EXPECT_EQ(r1, 3);
    EXPECT_EQ(c1, 4);
}
