/*
 * Keeps a workbook in memory as sheets of sorted rows and cells, counted from 1, and moves it to
 * and from .xlsx files. Open checks the first bytes, unpacks the parts through one reader under
 * size limits, loads shared strings and styles before the sheets that refer to them by index, and
 * fills each sheet through the same setters other callers use. SaveAs writes every sheet with
 * libxlsxwriter into a temporary file beside the target, syncs it and renames it over the target.
 * A failed Open leaves the workbook empty, and a failed SaveAs leaves the file at the target as it
 * was.
 */
#include "export/Workbook.h"

#include "commonlib/CodeConvert.h"

#include <minizip/unzip.h>
#include <tinyxml.h>
#include <xlsxwriter.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace excel {

namespace {

// Rows and columns count from 1 here, as in a cell reference, so 0 is outside the sheet. The
// library counts from 0, and WbWriteSheet subtracts 1 on the way out.
bool WbInSheet(long lRow, long lColumn)
{
    return lRow >= 1 && lRow <= kMaxRows && lColumn >= 1 && lColumn <= kMaxColumns;
}

std::string WbUtf8(const CString& Str)
{
    return UnicodeToUtf8(Str.GetString());
}

// A null pointer becomes an empty text, so attributes that may be missing can be passed straight
// in.
CString WbWide(const char* psz)
{
    return CString(Utf8ToUnicode(psz ? psz : "").c_str());
}

// An Excel colour value (red in the low byte) as the library's 0xRRGGBB; black has a value
// of its own there, 0 meaning "no colour".
lxw_color_t WbLibraryColor(DWORD dwColor)
{
    // Swaps the lowest and third bytes and leaves green in place: 0x0080FF (red 255, green 128,
    // blue 0) becomes 0xFF8000. The topmost byte is dropped.
    const lxw_color_t c = ((dwColor & 0xFF) << 16) | (dwColor & 0xFF00) | ((dwColor >> 16) & 0xFF);
    return c == 0 ? lxw_color_t(LXW_COLOR_BLACK) : c;
}

// ---- writing ------------------------------------------------------------------------------

// The formats of one save, made once per distinct colour and alignment.
class CWbFormats {
public:
    // The formats belong to the workbook given here and are freed by workbook_close, so this
    // object must not be asked for one after that call.
    explicit CWbFormats(lxw_workbook* pBook) : m_pBook(pBook) {}
    // Answers null when neither property is wanted, which the library takes as the default format.
    // One format must carry both properties, because a cell has a single format.
    lxw_format* Get(bool bCentred, bool bColor, DWORD dwColor)
    {
        if (!bCentred && !bColor)
            return nullptr;
        // Bit 40 marks centring, bit 32 marks that a colour is set, and the low 32 bits hold the
        // colour. The mark at bit 32 keeps a centred black cell (colour 0) apart from a centred
        // cell without a colour.
        const long long llKey = (bCentred ? 1LL << 40 : 0) | (bColor ? (1LL << 32) | dwColor : 0);
        auto it = m_Formats.find(llKey);
        if (it != m_Formats.end())
            return it->second;
        lxw_format* pFormat = workbook_add_format(m_pBook);
        if (pFormat) {
            if (bCentred)
                format_set_align(pFormat, LXW_ALIGN_CENTER);
            if (bColor)
                format_set_font_color(pFormat, WbLibraryColor(dwColor));
        }
        // A failed allocation is remembered as null too, so later cells of that key are written
        // without a format and no new attempt is made.
        m_Formats.emplace(llKey, pFormat);
        return pFormat;
    }

private:
    lxw_workbook* m_pBook;
    std::map<long long, lxw_format*> m_Formats;
};

// Stops at the first cell the library refuses and hands its code to SaveAs, which then discards
// the whole temporary file.
lxw_error WbWriteSheet(lxw_worksheet* pSheet, const _Worksheet& Sheet, CWbFormats& Formats)
{
    // Centring belongs to the sheet, not to a cell. It is written as a format of all columns,
    // which covers cells without an entry, and again in each cell's own format, because a cell's
    // format takes precedence over its column's.
    const bool bCentred = Sheet.GetHorizontalAlignment() == kAlignCenter;
    if (bCentred)
        worksheet_set_column(pSheet, 0, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, Formats.Get(true, false, 0));
    for (const auto& [lRow, Row] : Sheet.GetRows()) {
        for (const auto& [lColumn, Cell] : Row) {
            lxw_format* pFormat = Formats.Get(bCentred, Cell.bColor, Cell.dwColor);
            const lxw_row_t r = lxw_row_t(lRow - 1);
            const lxw_col_t c = lxw_col_t(lColumn - 1);
            // An empty cell without a colour writes nothing and counts as success.
            lxw_error e = LXW_NO_ERROR;
            if (Cell.bNumber)
                e = worksheet_write_number(pSheet, r, c, Cell.dValue, pFormat);
            else if (Cell.StrText.IsEmpty())
                e = Cell.bColor ? worksheet_write_blank(pSheet, r, c, pFormat) : LXW_NO_ERROR;  // only a colour to keep
            else
                e = worksheet_write_string(pSheet, r, c, WbUtf8(Cell.StrText).c_str(), pFormat);
            if (e != LXW_NO_ERROR)
                return e;
        }
    }
    return LXW_NO_ERROR;
}

// The temporary file lies in the target's own folder so that the rename stays within one file
// system. The process id and the counter keep simultaneous saves apart: the first save of "a.xlsx"
// by process 77 uses ".a.xlsx.tmp-77-1".
std::filesystem::path WbTempPathBeside(const std::filesystem::path& Target)
{
    static std::atomic<int> s_iNext{0};
    return Target.parent_path() /
           ("." + Target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++s_iNext));
}

// Asks the system to put the file's data on the disk. SaveAs does this before the rename, so that
// the target's name is not moved to data still waiting to be written.
bool WbSyncFile(const std::filesystem::path& Path)
{
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bOk = ::fsync(fd) == 0;
    ::close(fd);
    return bOk;
}

// ---- reading --------------------------------------------------------------------------------

// No part of a workbook we read is larger than this once unpacked (a sheet of a million cells
// is about 40 MB), and no workbook holds more cells: a larger one is taken for a damaged or
// hostile file rather than filling the memory.
constexpr unsigned long long kMaxPartBytes = 64ull << 20;
// Counted over all sheets of one file together, including empty cells that carry a format alone.
constexpr size_t kMaxReadCells = 2000000;

// TinyXML condenses white space unless told otherwise, which would change texts such as
// "a  b"; the switch is global, so parses that need it off take turns.
std::mutex& WbParseLock()
{
    static std::mutex s_Lock;
    return s_Lock;
}

// True guarantees a root element, so callers use RootElement() without a check. The former white
// space setting is put back before the lock is released.
bool WbParse(TiXmlDocument& Doc, const std::string& Xml)
{
    std::lock_guard<std::mutex> Guard(WbParseLock());
    const bool bCondensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    Doc.Parse(Xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlBase::SetCondenseWhiteSpace(bCondensed);
    return !Doc.Error() && Doc.RootElement();
}

// Element names without their namespace prefix ("x:row" is a "row").
const char* WbLocal(const TiXmlElement* pElement)
{
    const char* psz = pElement->Value();
    const char* pszColon = std::strrchr(psz, ':');
    return pszColon ? pszColon + 1 : psz;
}

// Answers null for a null parent, so calls can be nested: a missing "fonts" element ends the
// search for "font" without a separate check.
const TiXmlElement* WbChild(const TiXmlElement* pParent, const char* pszName)
{
    for (const TiXmlElement* p = pParent ? pParent->FirstChildElement() : nullptr; p; p = p->NextSiblingElement())
        if (std::strcmp(WbLocal(p), pszName) == 0)
            return p;
    return nullptr;
}

// Passes over siblings of other names, so a loop over rows or cells is not ended by a foreign
// element between them.
const TiXmlElement* WbNext(const TiXmlElement* pElement, const char* pszName)
{
    for (const TiXmlElement* p = pElement->NextSiblingElement(); p; p = p->NextSiblingElement())
        if (std::strcmp(WbLocal(p), pszName) == 0)
            return p;
    return nullptr;
}

// An attribute by its local name ("r:id" answers "id" when no plain "id" exists).
const char* WbAttr(const TiXmlElement* pElement, const char* pszName)
{
    // The exact name wins; a prefixed one is accepted only after that. The part after the colon
    // must match whole, so "sheetId" does not answer for "id".
    if (const char* psz = pElement->Attribute(pszName))
        return psz;
    for (const TiXmlAttribute* a = pElement->FirstAttribute(); a; a = a->Next()) {
        const char* pszColon = std::strrchr(a->Name(), ':');
        if (pszColon && std::strcmp(pszColon + 1, pszName) == 0)
            return a->Value();
    }
    return nullptr;
}

// Gives an empty string, not null, for a missing element or one whose first child is no text, so
// the result can be dereferenced at once.
const char* WbText(const TiXmlElement* pElement)
{
    const char* psz = pElement ? pElement->GetText() : nullptr;
    return psz ? psz : "";
}

// The text of a string item: its own <t>, or its runs' <t> joined (phonetic hints left out).
std::string WbStringItem(const TiXmlElement* pItem)
{
    // Elements other than "t" and "r" are skipped. An item of two runs holding "ab" and "c" gives
    // "abc".
    std::string Str;
    for (const TiXmlElement* p = pItem->FirstChildElement(); p; p = p->NextSiblingElement()) {
        if (std::strcmp(WbLocal(p), "t") == 0)
            Str += WbText(p);
        else if (std::strcmp(WbLocal(p), "r") == 0)
            Str += WbText(WbChild(p, "t"));
    }
    return Str;
}

// Takes a decimal number from 0 to 2^31 - 1 that fills the whole string. On failure lValue keeps
// its former value, and a null or empty string is a failure, so a missing attribute needs no check
// by the caller.
bool WbParseIndex(const char* psz, long& lValue)
{
    if (!psz || !*psz)
        return false;
    char* pEnd = nullptr;
    errno = 0;
    const long long ll = std::strtoll(psz, &pEnd, 10);
    if (errno || *pEnd || ll < 0 || ll >= (1LL << 31))
        return false;
    lValue = long(ll);
    return true;
}

// "AB12" as row 12, column 28; false for anything else or outside the sheet.
bool WbParseRef(const char* psz, long& lRow, long& lColumn)
{
    // Letters are digits from 1 to 26: for "AB", A gives 1, then 1 * 26 + 2 = 28. The loop ends
    // once the value passes kMaxColumns, so a long run of letters cannot overflow; a letter left
    // over makes the row number fail to parse.
    long lCol = 0;
    const char* p = psz;
    while (*p >= 'A' && *p <= 'Z' && lCol <= kMaxColumns)
        lCol = lCol * 26 + (*p++ - 'A' + 1);
    long lR = 0;
    if (p == psz || !WbParseIndex(p, lR))
        return false;
    lRow = lR;
    lColumn = lCol;
    // Both results are already stored when this test fails, so callers must not use them after
    // false.
    return WbInSheet(lRow, lColumn);
}

// Serves both tables of the style part: a font fills in the colour alone, a cell format takes its
// font's colour and adds the centring.
struct T_WbStyle {
    bool bColor = false;
    DWORD dwColor = 0;
    bool bCentred = false;
};

// Fetches parts from an archive that Open opens and closes. The text for the first complaint is a
// reference to Open's own variable, and Xml also reads it to tell a missing part from a damaged
// one.
class CWbReader {
public:
    CWbReader(unzFile pZip, CString& StrDetail) : m_pZip(pZip), m_StrDetail(StrDetail) {}

    // The unpacked bytes of a part; false when it is missing (bRequired: also a complaint) or damaged.
    bool Part(const std::string& StrName, std::string& Bytes, bool bRequired)
    {
        Bytes.clear();
        if (unzLocateFile(m_pZip, StrName.c_str(), 0) != UNZ_OK) {
            if (bRequired)
                Fail("missing part " + StrName);
            return false;
        }
        unz_file_info64 Info{};
        if (unzGetCurrentFileInfo64(m_pZip, &Info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Fail("unreadable part " + StrName);
        if (Info.uncompressed_size > kMaxPartBytes)
            return Fail("oversized part " + StrName);
        if (unzOpenCurrentFile(m_pZip) != UNZ_OK)
            return Fail("unreadable part " + StrName);
        // At most 16 MB are reserved up front, whatever size is declared; beyond that the string
        // grows with the bytes that really arrive.
        Bytes.reserve(size_t(min(Info.uncompressed_size, 1ull << 24)));  // the declared size is a hint only
        char aBuffer[64 * 1024];
        int iRead = 0;
        // The declared size is not trusted: reading stops at the limit whatever it says.
        while ((iRead = unzReadCurrentFile(m_pZip, aBuffer, sizeof(aBuffer))) > 0) {
            // Tested before appending, so Bytes never grows past kMaxPartBytes.
            if (Bytes.size() + size_t(iRead) > kMaxPartBytes) {
                unzCloseCurrentFile(m_pZip);
                return Fail("oversized part " + StrName);
            }
            Bytes.append(aBuffer, size_t(iRead));
        }
        // Closing compares the checksum once the part has been read to its end, so damaged
        // contents may show up here although each read succeeded.
        const int iClose = unzCloseCurrentFile(m_pZip);
        if (iRead < 0 || iClose != UNZ_OK)
            return Fail("damaged part " + StrName);
        return true;
    }

    // For an optional part, true with bPresent false means the archive has no such part. Callers
    // must look at bPresent before they use Doc.
    bool Xml(const std::string& StrName, TiXmlDocument& Doc, bool bRequired, bool& bPresent)
    {
        std::string Bytes;
        bPresent = Part(StrName, Bytes, bRequired);
        // Part answers false both for a missing and for a damaged part, but for an optional part
        // it complains only about damage. An empty detail therefore means "missing", which holds
        // as long as callers stop at the first failure.
        if (!bPresent)
            return !bRequired && m_StrDetail.IsEmpty();
        if (!WbParse(Doc, Bytes))
            return Fail("malformed part " + StrName);
        return true;
    }

    bool Fail(const std::string& Str)
    {
        // The first complaint stays, since it lies nearest the cause. The result is false in every
        // case, so that a caller can complain and return in one statement.
        if (m_StrDetail.IsEmpty())
            m_StrDetail = WbWide(Str.c_str());
        return false;
    }

private:
    unzFile m_pZip;
    CString& m_StrDetail;
};

// A relationship's target as a part name: "worksheets/sheet1.xml" is relative to "xl/",
// "/xl/worksheets/sheet1.xml" is from the root; "." and ".." steps are resolved.
std::string WbPartPath(const std::string& StrTarget)
{
    // The target must not be empty; Open leaves empty ones out of its map.
    const std::string StrFull = StrTarget[0] == '/' ? StrTarget.substr(1) : "xl/" + StrTarget;
    std::vector<std::string> aParts;
    size_t iStart = 0;
    // The bound includes the size itself, so the last step is handled even without a slash after
    // it. "../xl/worksheets/sheet1.xml" first becomes "xl/../xl/worksheets/sheet1.xml"; the ".."
    // removes the first "xl", giving "xl/worksheets/sheet1.xml".
    while (iStart <= StrFull.size()) {
        size_t iEnd = StrFull.find('/', iStart);
        if (iEnd == std::string::npos)
            iEnd = StrFull.size();
        const std::string StrPart = StrFull.substr(iStart, iEnd - iStart);
        if (StrPart == "..") {
            // A ".." at the root has nothing to remove and is ignored.
            if (!aParts.empty())
                aParts.pop_back();
        } else if (!StrPart.empty() && StrPart != ".") {
            aParts.push_back(StrPart);
        }
        iStart = iEnd + 1;
    }
    std::string Str;
    for (const std::string& StrPart : aParts)
        Str += (Str.empty() ? "" : "/") + StrPart;
    return Str;
}

bool WbReadStyles(CWbReader& Reader, std::vector<T_WbStyle>& aStyles)
{
    TiXmlDocument Doc;
    bool bPresent = false;
    if (!Reader.Xml("xl/styles.xml", Doc, false, bPresent))
        return false;
    // A workbook may lack the style part; its cells are then read without colours or centring.
    if (!bPresent)
        return true;
    std::vector<T_WbStyle> aFonts;
    for (const TiXmlElement* p = WbChild(WbChild(Doc.RootElement(), "fonts"), "font"); p; p = WbNext(p, "font")) {
        T_WbStyle Font;
        const TiXmlElement* pColor = WbChild(p, "color");
        const char* pszRgb = pColor ? pColor->Attribute("rgb") : nullptr;
        // Eight hexadecimal digits are alpha, red, green, blue. "FFFF8000" gives 0x0080FF: red
        // moves to the low byte, green stays, blue moves up and alpha is ignored. A colour given
        // in another way, such as by theme, leaves the font without one.
        if (pszRgb && std::strlen(pszRgb) == 8) {
            char* pEnd = nullptr;
            const unsigned long ul = std::strtoul(pszRgb, &pEnd, 16);
            if (pEnd && !*pEnd) {
                Font.bColor = true;
                Font.dwColor = DWORD(((ul >> 16) & 0xFF) | (ul & 0xFF00) | ((ul & 0xFF) << 16));
            }
        }
        // Fonts without a usable colour are added too, because fontId is a position in this list.
        aFonts.push_back(Font);
    }
    for (const TiXmlElement* p = WbChild(WbChild(Doc.RootElement(), "cellXfs"), "xf"); p; p = WbNext(p, "xf")) {
        T_WbStyle Style;
        long lFont = 0;
        // A missing or out of range font index leaves the format uncoloured and is no reason to
        // reject the file.
        if (WbParseIndex(p->Attribute("fontId"), lFont) && size_t(lFont) < aFonts.size())
            Style = aFonts[size_t(lFont)];
        const TiXmlElement* pAlign = WbChild(p, "alignment");
        const char* pszHorizontal = pAlign ? pAlign->Attribute("horizontal") : nullptr;
        Style.bCentred = pszHorizontal && std::strcmp(pszHorizontal, "center") == 0;
        // The position in aStyles is the number that cells and columns name as their style, so
        // each "xf" must add exactly one entry.
        aStyles.push_back(Style);
    }
    return true;
}

// Fills a sheet from its part. False means damage and Reader holds the reason; the cells read so
// far stay in the sheet until Open clears the workbook. nCells runs on from sheet to sheet.
bool WbReadSheet(CWbReader& Reader, const std::string& StrPart, const std::vector<CString>& aShared,
                 const std::vector<T_WbStyle>& aStyles, _Worksheet& Sheet, size_t& nCells)
{
    TiXmlDocument Doc;
    bool bPresent = false;
    if (!Reader.Xml(StrPart, Doc, true, bPresent))
        return false;
    const TiXmlElement* pRoot = Doc.RootElement();
    // Looks up the style an element names, or null when it names none or one outside the list.
    // Cells use the attribute "s", columns "style".
    const auto StyleOf = [&](const TiXmlElement* p, const char* pszAttribute = "s") -> const T_WbStyle* {
        long lStyle = 0;
        return WbParseIndex(p->Attribute(pszAttribute), lStyle) && size_t(lStyle) < aStyles.size() ? &aStyles[size_t(lStyle)]
                                                                                         : nullptr;
    };
    for (const TiXmlElement* p = WbChild(WbChild(pRoot, "cols"), "col"); p; p = WbNext(p, "col")) {
        long lMin = 0;
        const T_WbStyle* pStyle = StyleOf(p, "style");
        // A centred style on a column span that starts at column 1 counts as centring of the whole
        // sheet, which is what WbWriteSheet produces. Spans starting further right are not
        // considered.
        if (WbParseIndex(p->Attribute("min"), lMin) && lMin == 1 && pStyle && pStyle->bCentred)
            Sheet.SetHorizontalAlignment(kAlignCenter);
    }
    long lRow = 0;
    for (const TiXmlElement* pRow = WbChild(WbChild(pRoot, "sheetData"), "row"); pRow; pRow = WbNext(pRow, "row")) {
        long lGiven = 0;
        if (pRow->Attribute("r")) {
            if (!WbParseIndex(pRow->Attribute("r"), lGiven) || lGiven < 1 || lGiven > kMaxRows)
                return Reader.Fail("bad row number in " + StrPart);
            // Rows and cells may leave out their position and then follow the one before: after
            // row 5 comes row 6, and after cell "C5" a cell without a reference is D5.
            lRow = lGiven;
        } else {
            ++lRow;
        }
        long lColumn = 0;
        for (const TiXmlElement* pCell = WbChild(pRow, "c"); pCell; pCell = WbNext(pCell, "c")) {
            if (++nCells > kMaxReadCells)
                return Reader.Fail("too many cells");
            // The row in a cell's reference has to agree with the row element around it; a
            // mismatch is treated as damage.
            long lCellRow = lRow;
            if (const char* pszRef = pCell->Attribute("r")) {
                if (!WbParseRef(pszRef, lCellRow, lColumn) || lCellRow != lRow)
                    return Reader.Fail(std::string("bad cell reference ") + pszRef + " in " + StrPart);
            } else if (++lColumn > kMaxColumns) {
                return Reader.Fail("too many columns in " + StrPart);
            }
            const char* pszType = pCell->Attribute("t");
            // A cell without a type is a number. Types not named below take the number branch too,
            // so a boolean true, stored as 1, is read as the number 1.
            const std::string StrType = pszType ? pszType : "n";
            const TiXmlElement* pValue = WbChild(pCell, "v");
            const T_WbStyle* pStyle = StyleOf(pCell);
            if (StrType == "s") {
                long lIndex = 0;
                // An empty or missing value fails here as well, because WbText gives "" and
                // WbParseIndex refuses it.
                if (!WbParseIndex(WbText(pValue), lIndex) || size_t(lIndex) >= aShared.size())
                    return Reader.Fail("bad shared string in " + StrPart);
                Sheet.SetItem(lRow, lColumn, aShared[size_t(lIndex)]);
            } else if (StrType == "inlineStr") {
                const TiXmlElement* pInline = WbChild(pCell, "is");
                Sheet.SetItem(lRow, lColumn, WbWide(pInline ? WbStringItem(pInline).c_str() : ""));
            } else if (StrType == "str" || StrType == "e") {
                // Formula texts and error values such as "#N/A" are kept as plain text.
                Sheet.SetItem(lRow, lColumn, WbWide(WbText(pValue)));
            } else if (pValue && *WbText(pValue)) {
                char* pEnd = nullptr;
                const double d = std::strtod(WbText(pValue), &pEnd);
                // The number has to fill the whole value: "1.5" passes, "1.5x" makes the file
                // count as damaged.
                if (!pEnd || *pEnd)
                    return Reader.Fail("bad number in " + StrPart);
                Sheet.SetNumber(lRow, lColumn, d);
            } else if (!pStyle || !pStyle->bColor) {
                continue;  // an empty cell with a format only
            }
            // An empty cell with a colour also arrives here, and SetColor creates it. This brings
            // back the blank cells that WbWriteSheet writes for their colour.
            if (pStyle && pStyle->bColor)
                Sheet.SetColor(lRow, lColumn, pStyle->dwColor);
        }
    }
    return true;
}

}  // namespace

// ---- sheets ---------------------------------------------------------------------------------

T_Cell* _Worksheet::Touch(long lRow, long lColumn)
{
    // Creates the cell when the place is empty, so the setters need no separate insertion. Outside
    // the sheet the answer is null and the setters drop the value silently.
    return WbInSheet(lRow, lColumn) ? &m_Rows[lRow][lColumn] : nullptr;
}

// Replaces the contents and keeps the colour, so text and colour may be set in either order.
// SetNumber does the same.
void _Worksheet::SetItem(long lRow, long lColumn, const CString& StrText)
{
    if (T_Cell* p = Touch(lRow, lColumn)) {
        p->StrText = StrText;
        p->bNumber = false;
        p->dValue = 0;
    }
}

void _Worksheet::SetNumber(long lRow, long lColumn, double dValue)
{
    if (T_Cell* p = Touch(lRow, lColumn)) {
        p->StrText.Empty();
        p->bNumber = true;
        p->dValue = dValue;
    }
}

void _Worksheet::SetColor(long lRow, long lColumn, DWORD dwColor)
{
    if (T_Cell* p = Touch(lRow, lColumn)) {
        p->bColor = true;
        // Keeps the three colour bytes. Black becomes 0, which is why bColor has to say whether a
        // colour is set.
        p->dwColor = dwColor & 0xFFFFFF;
    }
}

// Both corners belong to the range, and cells go together with their colours. The first column
// must not lie beyond the last, since erase needs its two bounds in order.
void _Worksheet::ClearRange(long lFirstRow, long lFirstColumn, long lLastRow, long lLastColumn)
{
    for (auto it = m_Rows.lower_bound(lFirstRow); it != m_Rows.end() && it->first <= lLastRow;) {
        T_Row& Row = it->second;
        Row.erase(Row.lower_bound(lFirstColumn), Row.upper_bound(lLastColumn));
        // Rows left empty are removed as well. Taking the iterator that erase returns keeps the
        // loop valid after the removal.
        it = Row.empty() ? m_Rows.erase(it) : std::next(it);
    }
}

// Looks up without creating, unlike Touch. The pointer holds until that cell is erased or its
// sheet goes away.
const T_Cell* _Worksheet::GetItem(long lRow, long lColumn) const
{
    auto itRow = m_Rows.find(lRow);
    if (itRow == m_Rows.end())
        return nullptr;
    auto it = itRow->second.find(lColumn);
    return it == itRow->second.end() ? nullptr : &it->second;
}

CString _Worksheet::GetText(long lRow, long lColumn) const
{
    const T_Cell* p = GetItem(lRow, lColumn);
    // A number cell gives an empty text; its value has to be taken from GetItem.
    return p && !p->bNumber ? p->StrText : CString();
}

// False means no cells, and then the four results are left unset. Cells that hold only a colour
// count as used.
bool _Worksheet::GetUsedRange(long& lFirstRow, long& lFirstColumn, long& lLastRow, long& lLastColumn) const
{
    bool bAny = false;
    for (const auto& [lRow, Row] : m_Rows) {
        if (Row.empty())
            continue;
        if (!bAny) {
            lFirstRow = lRow;
            lFirstColumn = Row.begin()->first;
            lLastColumn = Row.rbegin()->first;
            bAny = true;
        }
        // Rows come in ascending order, so the last one seen is the last row, while columns need a
        // comparison in each row. Cells at (2,3) and (5,1) give rows 2 to 5 and columns 1 to 3.
        lLastRow = lRow;
        lFirstColumn = min(lFirstColumn, Row.begin()->first);
        lLastColumn = max(lLastColumn, Row.rbegin()->first);
    }
    return bAny;
}

size_t _Worksheet::GetCellCount() const
{
    size_t n = 0;
    for (const auto& Row : m_Rows)
        n += Row.second.size();
    return n;
}

// ---- workbooks ------------------------------------------------------------------------------

CString WorkbookErrorText(E_WorkbookError eError)
{
    switch (eError) {
    case EWE_None:
        return CString();
    case EWE_OpenFailed:
        return L"打开文件失败, 如果文件已打开请先关闭.";
    case EWE_OldFormat:
        return L"不能读取旧版Excel工作簿(.xls), 请在电子表格程序中另存为.xlsx工作簿后再试.";
    case EWE_Damaged:
        return L"文件已损坏或不是Excel工作簿(.xlsx).";
    case EWE_WriteFailed:
        return L"写入Excel工作簿失败.";
    }
    return CString();
}

bool IsValidSheetName(const CString& StrName)
{
    const int n = StrName.GetLength();
    // The length is tested first, so an empty name is not indexed. An apostrophe is refused at
    // either end but allowed inside, as in "a'b".
    return n >= 1 && n <= kMaxSheetNameLength && StrName.FindOneOf(L"[]:*?/\\") < 0 && StrName[0] != L'\'' &&
           StrName[n - 1] != L'\'';
}

bool IsOldBinaryWorkbook(const std::string& Head)
{
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // The size test comes first because Open cuts Head to the bytes it could read, which may be
    // fewer than 8.
    return Head.size() >= 8 && std::memcmp(Head.data(), kSignature, 8) == 0;
}

_Worksheet* _Workbook::GetItem(int iIndex)
{
    // Indexes count from 1 and anything outside gives null. Each sheet is allocated on its own, so
    // the pointer survives later additions to the list.
    return iIndex >= 1 && iIndex <= GetCount() ? m_Sheets[size_t(iIndex - 1)].get() : nullptr;
}

const _Worksheet* _Workbook::GetItem(int iIndex) const
{
    return iIndex >= 1 && iIndex <= GetCount() ? m_Sheets[size_t(iIndex - 1)].get() : nullptr;
}

// Takes the name as it is; SaveAs is where unusable names are refused. With two sheets present, an
// empty name becomes "Sheet3".
_Worksheet* _Workbook::Add(const CString& StrName)
{
    CString StrSheet = StrName;
    if (StrSheet.IsEmpty())
        StrSheet.Format(L"Sheet%d", GetCount() + 1);
    m_Sheets.push_back(std::make_unique<_Worksheet>(StrSheet));
    return m_Sheets.back().get();
}

// Compares without regard to case and gives the index from 1, or 0 when there is no such sheet.
int _Workbook::Find(const CString& StrName) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_Sheets[size_t(i)]->GetName().CompareNoCase(StrName) == 0)
            return i + 1;
    return 0;
}

bool _Workbook::Delete(int iIndex)
{
    // The last remaining sheet cannot be deleted.
    if (GetCount() <= 1 || !GetItem(iIndex))
        return false;
    m_Sheets.erase(m_Sheets.begin() + (iIndex - 1));
    // Keeps the same sheet active when one before it goes: with 3 active, deleting 1 makes it 2.
    // If the active sheet itself goes, the next one takes its place, or the one before when it was
    // the last. GetCount() is already the reduced number here.
    if (m_iActive > iIndex || m_iActive > GetCount())
        m_iActive = max(1, m_iActive - 1);
    return true;
}

void _Workbook::SetActiveSheet(int iIndex)
{
    if (GetItem(iIndex))
        m_iActive = iIndex;
}

bool _Workbook::SaveAs(const CString& StrPath, CString* pStrError) const
{
    // The fixed text comes first and the particular reason after a space, so that a caller can
    // recognise the failure by how the message begins.
    const auto Fail = [&](const CString& StrWhy) {
        if (pStrError) {
            *pStrError = WorkbookErrorText(EWE_WriteFailed);
            if (!StrWhy.IsEmpty())
                *pStrError += L" " + StrWhy;
        }
        return false;
    };
    if (StrPath.IsEmpty())
        return Fail(CString());
    const std::filesystem::path Target(WbUtf8(StrPath));
    std::error_code ecFolder;
    // A bare file name has no parent path and means the current folder.
    const std::filesystem::path Folder = Target.has_parent_path() ? Target.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(Folder, ecFolder))
        return Fail(WbWide(std::make_error_code(std::errc::no_such_file_or_directory).message().c_str()));
    const std::filesystem::path Temp = WbTempPathBeside(Target);
    lxw_workbook* pBook = workbook_new(Temp.c_str());
    if (!pBook)
        return Fail(WbWide(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED)));
    CWbFormats Formats(pBook);
    lxw_error eError = LXW_NO_ERROR;
    CString StrWhy;
    const std::vector<std::unique_ptr<_Worksheet>>* pSheets = &m_Sheets;
    std::vector<std::unique_ptr<_Worksheet>> aOne;
    // A workbook file needs at least one sheet, so an empty workbook is saved with one blank
    // sheet. The stand-by list leaves this object unchanged.
    if (m_Sheets.empty()) {
        aOne.push_back(std::make_unique<_Worksheet>(L"Sheet1"));
        pSheets = &aOne;
    }
    for (size_t i = 0; i < pSheets->size() && eError == LXW_NO_ERROR; ++i) {
        const _Worksheet& Sheet = *(*pSheets)[i];
        const std::string StrName = WbUtf8(Sheet.GetName());
        // Our own rule runs first; the library's check then adds its own, among them that no name
        // is used twice.
        eError = IsValidSheetName(Sheet.GetName()) ? workbook_validate_sheet_name(pBook, StrName.c_str())
                                                   : LXW_ERROR_INVALID_SHEETNAME_CHARACTER;
        lxw_worksheet* pSheet = eError == LXW_NO_ERROR ? workbook_add_worksheet(pBook, StrName.c_str()) : nullptr;
        if (!pSheet) {
            StrWhy = L"(" + Sheet.GetName() + L")";
            if (eError == LXW_NO_ERROR)
                eError = LXW_ERROR_MEMORY_MALLOC_FAILED;
            // Leaves the loop without returning, because workbook_close still has to free the
            // book.
            break;
        }
        eError = WbWriteSheet(pSheet, Sheet, Formats);
        if (int(i) + 1 == m_iActive)
            worksheet_activate(pSheet);
    }
    const lxw_error eClose = workbook_close(pBook);  // frees the workbook whatever happened
    // An earlier error takes precedence, as it names the cause better than what closing reports.
    if (eError == LXW_NO_ERROR)
        eError = eClose;
    std::error_code ec;
    // The sync is tried only after a successful close. Up to this point the target has not been
    // touched, so removing the temporary file undoes the whole attempt.
    if (eError != LXW_NO_ERROR || !WbSyncFile(Temp)) {
        std::filesystem::remove(Temp, ec);
        return Fail(WbWide(lxw_strerror(eError == LXW_NO_ERROR ? LXW_ERROR_CREATING_XLSX_FILE : eError)) + StrWhy);
    }
    // The rename replaces an existing target in one step, so a reader opening that path finds
    // either the old workbook or the new one, not a partial file.
    std::filesystem::rename(Temp, Target, ec);
    if (ec) {
        std::filesystem::remove(Temp, ec);
        return Fail(WbWide(ec.message().c_str()));
    }
    return true;
}

E_WorkbookError _Workbook::Open(const CString& StrPath, CString* pStrDetail)
{
    m_Sheets.clear();
    m_iActive = 1;
    CString StrDetail;
    // Each return goes through here, so that a failure drops sheets already read and the caller
    // receives the detail, which is empty on success.
    const auto Done = [&](E_WorkbookError e) {
        if (e != EWE_None) {
            m_Sheets.clear();
            m_iActive = 1;
        }
        if (pStrDetail)
            *pStrDetail = StrDetail;
        return e;
    };
    const std::string StrFile = WbUtf8(StrPath);
    std::string Head(8, '\0');
    {
        std::ifstream In(StrFile, std::ios::binary);
        std::error_code ec;
        // The folder test is needed because a stream may open on a directory without an error.
        if (StrPath.IsEmpty() || !In || std::filesystem::is_directory(StrFile, ec))
            return Done(EWE_OpenFailed);
        In.read(Head.data(), std::streamsize(Head.size()));
        // A file shorter than 8 bytes leaves a shorter Head, which both signature tests below then
        // refuse.
        Head.resize(size_t(In.gcount()));
    }
    // Tested before the zip signature so that the user is told to convert the file, not that it is
    // damaged.
    if (IsOldBinaryWorkbook(Head))
        return Done(EWE_OldFormat);
    if (Head.compare(0, 4, "PK\x03\x04") != 0) {
        StrDetail = L"not a zip archive";
        return Done(EWE_Damaged);
    }
    unzFile pZip = unzOpen64(StrFile.c_str());
    if (!pZip) {
        StrDetail = L"unreadable zip archive";
        return Done(EWE_Damaged);
    }
    CWbReader Reader(pZip, StrDetail);
    // A function of its own, so that every early return inside still reaches unzClose below.
    const auto Read = [&]() -> bool {
        TiXmlDocument Book, Rels, Strings;
        bool bPresent = false;
        if (!Reader.Xml("xl/workbook.xml", Book, true, bPresent) || !Reader.Xml("xl/_rels/workbook.xml.rels", Rels, true, bPresent))
            return false;
        // Relationship id to target. Entries without an id or with an empty target are left out,
        // and a sheet pointing to one is reported below.
        std::map<std::string, std::string> mapTargets;
        for (const TiXmlElement* p = WbChild(Rels.RootElement(), "Relationship"); p; p = WbNext(p, "Relationship"))
            if (p->Attribute("Id") && p->Attribute("Target") && *p->Attribute("Target"))
                mapTargets[p->Attribute("Id")] = p->Attribute("Target");
        std::vector<CString> aShared;
        // The part may be missing, for instance when no cell uses a shared string. A cell that
        // does refer to one then fails the range check in WbReadSheet.
        if (!Reader.Xml("xl/sharedStrings.xml", Strings, false, bPresent))
            return false;
        if (bPresent)
            for (const TiXmlElement* p = WbChild(Strings.RootElement(), "si"); p; p = WbNext(p, "si"))
                aShared.push_back(WbWide(WbStringItem(p).c_str()));
        std::vector<T_WbStyle> aStyles;
        if (!WbReadStyles(Reader, aStyles))
            return false;
        size_t nCells = 0;
        for (const TiXmlElement* p = WbChild(WbChild(Book.RootElement(), "sheets"), "sheet"); p; p = WbNext(p, "sheet")) {
            const char* pszId = WbAttr(p, "id");
            auto it = pszId ? mapTargets.find(pszId) : mapTargets.end();
            if (it == mapTargets.end())
                return Reader.Fail("a sheet without its part");
            // A missing name arrives as an empty text, and Add then supplies a numbered one.
            _Worksheet* pSheet = Add(WbWide(p->Attribute("name")));
            if (!WbReadSheet(Reader, WbPartPath(it->second), aShared, aStyles, *pSheet, nCells))
                return false;
        }
        if (m_Sheets.empty())
            return Reader.Fail("no sheet");
        long lActive = 0;
        const TiXmlElement* pView = WbChild(WbChild(Book.RootElement(), "bookViews"), "workbookView");
        // The file counts tabs from 0, so "2" activates sheet 3. A tab beyond the last sheet is
        // ignored and the first stays active.
        if (pView && WbParseIndex(pView->Attribute("activeTab"), lActive))
            SetActiveSheet(int(lActive) + 1);
        return true;
    };
    const bool bRead = Read();
    unzClose(pZip);
    return Done(bRead ? EWE_None : EWE_Damaged);
}

}  // namespace excel
