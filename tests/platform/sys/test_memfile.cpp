// CMemFile: growth, attached blocks, reading, seeking and its exceptions.
#include "afxfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string ReadAll(CFile& f)
{
    f.SeekToBegin();
    std::string s(static_cast<size_t>(f.GetLength()), '\0');
    EXPECT_EQ(f.Read(s.data(), static_cast<UINT>(s.size())), s.size());
    return s;
}

template <class E, class F>
int CauseOf(F action)
{
    try {
        action();
    } catch (E* e) {
        int cause = 0;
        if constexpr (std::is_same_v<E, CFileException>)
            cause = e->m_cause;
        else
            cause = 1;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace

TEST(MemFile, GrowsReadsWritesAndSeeks)
{
    CMemFile f(4);  // grows four bytes at a time
    EXPECT_TRUE(f.IsKindOf(RUNTIME_CLASS(CFile)));
    f.Write("hello", 5);
    EXPECT_EQ(f.GetLength(), 5u);
    EXPECT_EQ(f.GetPosition(), 5u);
    f.Write(" world", 6);
    EXPECT_EQ(ReadAll(f), "hello world");

    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);  // only what is left
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    EXPECT_EQ(f.Seek(-6, CFile::current), 5u);
    f.Write("_", 1);
    EXPECT_EQ(ReadAll(f), "hello_world");

    // Seeking past the end is allowed; writing there fills the gap with zeros.
    EXPECT_EQ(f.Seek(13, CFile::begin), 13u);
    EXPECT_EQ(f.Read(buf, 4), 0u);
    f.Write("!", 1);
    EXPECT_EQ(ReadAll(f), std::string("hello_world\0\0!", 14));

    f.SetLength(5);
    EXPECT_EQ(ReadAll(f), "hello");
    EXPECT_EQ(f.GetPosition(), 5u);
    f.SetLength(7);
    EXPECT_EQ(ReadAll(f), std::string("hello\0\0", 7));
    f.SetLength(2);
    EXPECT_EQ(f.GetPosition(), 2u);  // the position follows a shorter length

    EXPECT_EQ(CauseOf<CFileException>([&] { f.Seek(-3, CFile::end); }), static_cast<int>(CFileException::badSeek));
    EXPECT_EQ(CauseOf<CFileException>([&] { f.Seek(-1, CFile::begin); }), static_cast<int>(CFileException::badSeek));
    EXPECT_EQ(f.GetPosition(), 2u);
    EXPECT_EQ(CauseOf<CNotSupportedException>([&] { f.Duplicate(); }), 1);
    EXPECT_EQ(CauseOf<CNotSupportedException>([&] { f.LockRange(0, 1); }), 1);

    f.Close();
    EXPECT_EQ(f.GetLength(), 0u);
    f.Write("again", 5);  // a closed memory file starts over
    EXPECT_EQ(ReadAll(f), "again");
}

TEST(MemFile, AttachedBlocks)
{
    // Grow bytes 0: the block's bytes are the file, which cannot grow.
    BYTE fixed[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
    {
        CMemFile f(fixed, sizeof fixed);
        EXPECT_EQ(f.GetLength(), 6u);
        EXPECT_EQ(ReadAll(f), "abcdef");
        f.SeekToBegin();
        f.Write("XY", 2);
        EXPECT_EQ(fixed[0], 'X');
        f.Seek(5, CFile::begin);
        EXPECT_EQ(CauseOf<CMemoryException>([&] { f.Write("12", 2); }), 1);
        EXPECT_EQ(CauseOf<CMemoryException>([&] { f.SetLength(7); }), 1);
        EXPECT_EQ(f.Detach(), fixed);
        EXPECT_EQ(f.GetLength(), 0u);
    }  // not freed: the block is the caller's

    // Grow bytes > 0: the file starts empty and the (malloc'd) block grows.
    auto* block = static_cast<BYTE*>(std::malloc(4));
    CMemFile f;
    f.Attach(block, 4, 8);
    EXPECT_EQ(f.GetLength(), 0u);
    f.Write("0123456789", 10);
    const ULONGLONG length = f.GetLength();
    BYTE* grown = f.Detach();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(std::memcmp(grown, "0123456789", 10), 0);
    EXPECT_EQ(f.GetLength(), 0u);
    // The caller owns what Detach hands back, even a block the file allocated.
    CMemFile own;
    own.Write("xyz", 3);
    BYTE* mine = own.Detach();
    EXPECT_EQ(std::memcmp(mine, "xyz", 3), 0);
    std::free(mine);
    std::free(grown);
}
