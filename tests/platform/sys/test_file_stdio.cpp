// CFile, CStdioFile (line ends, UTF-8 with BOM, GBK, UTF-16) and CFileException.
#include "afxfile.h"
#include "test_file_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using systest::TempFolder;

namespace {

// Checks the file classes against exact bytes on disk. A test either writes raw bytes through a
// TempFolder and compares what the classes read from them, or writes through the classes and
// compares the raw bytes they left. ReadLines is the shared reading path: it opens a file, can
// force a code page, and collects lines until ReadString fails. Objects that write text live in
// inner blocks, so their destructor has closed the file before its bytes are read back. The GBK
// samples are spelled as bytes so that they don't depend on the encoding of the source.
const char kGbkZhongWen[] = "\xD6\xD0\xCE\xC4";  // 中文
const char kGbkDiEr[] = "\xB5\xDA\xB6\xFE";      // 第二
const char kGbkXinHang[] = "\xD0\xC2\xD0\xD0";   // 新行

// With codePage 0 the encoding is left to CStdioFile. The open is checked with EXPECT because
// ASSERT can only be used in a function that returns void.
std::vector<std::wstring> ReadLines(const std::wstring& path, UINT flags = 0, UINT codePage = 0)
{
    CStdioFile f;
    EXPECT_TRUE(f.Open(path.c_str(), CFile::modeRead | flags));
    // Set after Open and before the first read, so that it already applies to the first line.
    if (codePage)
        f.SetCodePage(codePage);
    std::vector<std::wstring> lines;
    CString line;
    // A last line without a line end still counts, so "a\nb" gives two lines, while an empty file
    // fails on the first call and gives none.
    while (f.ReadString(line))
        lines.push_back(line.GetString());
    return lines;
}

}  // namespace

TEST(StdioFile, ReadsLinesInEveryEncodingAndLineEnd)
{
    TempFolder t;
    using V = std::vector<std::wstring>;
    // The UTF-16 row builds its string with an explicit length of 10, since its text holds NUL
    // bytes and a plain literal would end after "a". Its units are little-endian: 2D 4E is U+4E2D.
    struct Case {
        std::string bytes;
        V lines;
    } cases[] = {
        {"a\r\nb\r\n", {L"a", L"b"}},
        {"a\nb", {L"a", L"b"}},
        {"a\r\n\r\nb\r\n", {L"a", L"", L"b"}},
        {"one\rtwo\n", {L"one\rtwo"}},  // a lone CR is text
        {"\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87\r\nx", {L"中文", L"x"}},
        {std::string(kGbkZhongWen) + "\r\n" + kGbkDiEr + "\r\n", {L"中文", L"第二"}},
        {std::string("\xFF\xFE") + std::string("a\0\r\0\n\0\x2D\x4E\x87\x65", 10), {L"a", L"中文"}},
        {"", {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string name = "case" + std::to_string(i) + ".txt";
        t.Write(name, cases[i].bytes);
        EXPECT_EQ(ReadLines(t.w(name)), cases[i].lines) << name;
    }
    // Binary mode keeps the CR; a code page can be forced.
    t.Write("bin.txt", "a\r\nb");
    EXPECT_EQ(ReadLines(t.w("bin.txt"), CFile::typeBinary), (V{L"a\r", L"b"}));
    t.Write("forced.txt", "\xC3\xA9");  // "é" in UTF-8, two characters in GBK's reading
    EXPECT_EQ(ReadLines(t.w("forced.txt")), V{L"é"});
    // C3 A9 is one double-byte character in GBK, hence a single unit. at(0) throws if no line was
    // read, which fails the test instead of reading past an empty vector.
    EXPECT_EQ(ReadLines(t.w("forced.txt"), 0, CP_GBK).at(0).size(), 1u);
}

TEST(StdioFile, ReadStringIntoABufferKeepsTheNewline)
{
    TempFolder t;
    t.Write("lines.txt", "abcdef\r\nxy\r\n");
    CStdioFile f(t.w("lines.txt").c_str(), CFile::modeRead | CFile::typeText);
    wchar_t buf[5];
    // A size of 5 leaves room for four characters and the NUL, so the seven characters of
    // "abcdef\n" arrive as "abcd" and then "ef\n". The CR LF pair has become one "\n" by then.
    ASSERT_NE(f.ReadString(buf, 5), nullptr);
    EXPECT_EQ(std::wstring(buf), L"abcd");
    ASSERT_NE(f.ReadString(buf, 5), nullptr);
    EXPECT_EQ(std::wstring(buf), L"ef\n");
    ASSERT_NE(f.ReadString(buf, 5), nullptr);
    EXPECT_EQ(std::wstring(buf), L"xy\n");
    EXPECT_EQ(f.ReadString(buf, 5), nullptr);
}

TEST(StdioFile, WritesTextWithWindowsLineEnds)
{
    TempFolder t;
    {
        // A new text file gets UTF-8 without a BOM, and each "\n" goes out as CR LF.
        CStdioFile f(t.w("out.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(L"行情\n");
        f.WriteString(L"second\n");
    }
    EXPECT_EQ(t.Read("out.txt"), "\xE8\xA1\x8C\xE6\x83\x85\r\nsecond\r\n");
    {
        CStdioFile f(t.w("bin.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        f.WriteString(L"a\nb");
    }
    EXPECT_EQ(t.Read("bin.txt"), "a\nb");
    {
        CStdioFile f(t.w("u16.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeUnicode);
        f.WriteString(L"a\n");
    }
    // Two BOM bytes plus three two-byte units make 8. The literal is split after \xFE because the
    // hex escape would otherwise take in the letter "a" as another digit.
    EXPECT_EQ(t.Read("u16.txt"), std::string("\xFF\xFE" "a\0\r\0\n\0", 8));
    EXPECT_EQ(ReadLines(t.w("u16.txt")), std::vector<std::wstring>{L"a"});
}

TEST(StdioFile, AppendingToGbkTextKeepsGbk)
{
    TempFolder t;
    t.Write("gbk.txt", std::string(kGbkZhongWen) + "\r\n");
    {
        // modeNoTruncate keeps the existing content that modeCreate alone would empty. The write
        // position still starts at the beginning, so without SeekToEnd the new line would
        // overwrite the old one.
        CStdioFile f(t.w("gbk.txt").c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        f.SeekToEnd();
        f.WriteString(L"新行\n");
    }
    EXPECT_EQ(t.Read("gbk.txt"), std::string(kGbkZhongWen) + "\r\n" + kGbkXinHang + "\r\n");
    EXPECT_EQ(ReadLines(t.w("gbk.txt")), (std::vector<std::wstring>{L"中文", L"新行"}));
}

TEST(CFileTest, ReadWriteSeekAndNames)
{
    TempFolder t;
    CFile f;
    ASSERT_TRUE(f.Open(t.w("Data.Bin").c_str(), CFile::modeCreate | CFile::modeReadWrite));
    EXPECT_EQ(f.GetFileName(), CString(L"Data.Bin"));
    EXPECT_EQ(f.GetFileTitle(), CString(L"Data"));
    EXPECT_EQ(f.GetFilePath(), CString(t.w("Data.Bin").c_str()));
    f.Write("0123456789", 10);
    EXPECT_EQ(f.GetLength(), 10u);
    EXPECT_EQ(f.GetPosition(), 10u);
    f.SeekToBegin();
    char buf[4];
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // Two bytes before the end of 10 is position 8, so the next request for four bytes gets only
    // two, which is a short read and no error.
    EXPECT_EQ(f.Seek(-2, CFile::end), 8u);
    EXPECT_EQ(f.Read(buf, 4), 2u);
    f.SetLength(3);
    EXPECT_EQ(f.GetLength(), 3u);
    CFileStatus status;
    EXPECT_TRUE(f.GetStatus(status));
    EXPECT_EQ(status.m_size, 3u);
    f.Close();
    EXPECT_EQ(f.m_hFile, CFile::hFileNull);
    EXPECT_EQ(t.Read("Data.Bin"), "012");

    // The file was created as "Data.Bin", so this lookup shows that names match regardless of
    // case. The full name comes back as the caller spelled it, not as it is on disk.
    EXPECT_TRUE(CFile::GetStatus(t.w("data.bin").c_str(), status));
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    EXPECT_EQ(std::wstring(status.m_szFullName), t.w("data.bin"));
    struct stat st;
    ASSERT_EQ(stat(t("Data.Bin").c_str(), &st), 0);
    EXPECT_EQ(status.m_mtime.GetTime(), st.st_mtime);
    EXPECT_FALSE(CFile::GetStatus(t.w("none").c_str(), status));

    CFile::Rename(t.w("data.bin").c_str(), t.w("moved.bin").c_str());
    EXPECT_TRUE(t.Exists("moved.bin"));
    CFile::Remove(t.w("moved.bin").c_str());
    EXPECT_FALSE(t.Exists("moved.bin"));
}

TEST(CFileTest, FailuresReportThroughCFileException)
{
    TempFolder t;
    CFile f;
    CFileException e;
    // Open reports a failure by its result and by filling the exception it is given. The
    // constructor and Remove, further down, have no such argument and throw.
    EXPECT_FALSE(f.Open(t.w("missing.txt").c_str(), CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_lOsError, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(e.m_strFileName, CString(t.w("missing.txt").c_str()));
    wchar_t msg[256];
    EXPECT_TRUE(e.GetErrorMessage(msg, 256));
    EXPECT_NE(std::wstring(msg).find(L"missing.txt"), std::wstring::npos);

    EXPECT_FALSE(f.Open(t.w("nodir/x.txt").c_str(), CFile::modeCreate | CFile::modeWrite, &e));
    EXPECT_EQ(e.m_cause, CFileException::badPath);

    // The start value matches no expected cause, so the check below also fails when nothing is
    // thrown.
    int cause = -1;
    try {
        CStdioFile bad(t.w("missing.txt").c_str(), CFile::modeRead);
    } catch (CFileException* ex) {
        cause = ex->m_cause;
        // The exception is caught by pointer, and the catcher must release it with Delete.
        ex->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);

    // Reset, or the cause left by the constructor would let the next check pass even if Remove
    // threw nothing.
    cause = -1;
    try {
        CFile::Remove(t.w("missing.txt").c_str());
    } catch (CFileException* ex) {
        cause = ex->m_cause;
        ex->Delete();
    }
    EXPECT_EQ(cause, CFileException::fileNotFound);
}
