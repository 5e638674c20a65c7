// The recently viewed merchandise store: newest first, 31 days kept, the file replaced
// atomically and a damaged one set aside rather than overwritten.
#include "afx.h"
#include "commonlib/FileUtil.h"
#include "damagedfile.h"
#include "ioview/base/RecentMerchList.h"
#include "quotemodel/MerchManager.h"
#include "winfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class RecentMerchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(0, L"上海");
        CMarketInfo info;
        info.m_iMarketId = 1;
        info.m_StrCnName = L"上海A股";
        info.m_iBreedId = 0;
        CMarket* market = merchs.AddMarket(*breed, info);
        a = merchs.AddMerch(*market, Merch(L"600000"));
        b = merchs.AddMerch(*market, Merch(L"600036"));
        c = merchs.AddMerch(*market, Merch(L"601318"));
        dir = fs::temp_directory_path() / ("recent-merch-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = CString((dir / "RecentMerch.xml").wstring().c_str());
        platform::sys::TakeDamagedFileNotices();
    }
    void TearDown() override
    {
        platform::sys::SetAtomicWriteFault(-1);
        platform::sys::TakeDamagedFileNotices();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    static CMerchInfo Merch(const wchar_t* code)
    {
        CMerchInfo i;
        i.m_StrMerchCode = code;
        i.m_StrMerchCnName = code;
        return i;
    }
    void WriteFile(const std::string& text) { ASSERT_TRUE(SaveToFile(path.GetString(), text.data(), text.size())); }
    std::string ReadFile()
    {
        std::string bytes;
        ReadFileToString(path.GetString(), bytes);
        return bytes;
    }
    static std::string Entry(long long t, const char* code)
    {
        return "{\"time\":" + std::to_string(t) + ",\"market\":1,\"code\":\"" + code + "\"}";
    }

    CMerchManager merchs;
    CMerch* a = nullptr;
    CMerch* b = nullptr;
    CMerch* c = nullptr;
    fs::path dir;
    CString path;
    static constexpr __time64_t kNow = 1900000000;  // a fixed "now" in 2030
};

std::vector<CMerch*> Listed(const CRecentMerchList& store)
{
    const auto merchs = store.GetRecentMerchs();
    return std::vector<CMerch*>(merchs.begin(), merchs.end());
}

} // namespace

TEST_F(RecentMerchTest, NewestFirstAndTouchMovesWithoutAdding)
{
    CRecentMerchList store;
    store.Touch(a, 100);
    store.Touch(b, 200);
    store.Touch(c, 200);  // the same second as b: both listed
    EXPECT_EQ(store.GetCount(), 3);
    auto list = Listed(store);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.back(), a);

    store.Touch(a, 300);
    list = Listed(store);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front(), a);
    EXPECT_TRUE(store.HasMerch(b));
    EXPECT_FALSE(store.HasMerch(nullptr));
    store.Touch(nullptr, 400);
    EXPECT_EQ(store.GetCount(), 3);
}

TEST_F(RecentMerchTest, KeepsThirtyOneDaysToTheSecond)
{
    struct Case {
        long long age;
        bool kept;
    } cases[] = {
        {2678400, false},      // exactly 31 days: dropped
        {2678399, true},       // a second younger: kept
        {0, true},
        {-3600, true},         // a time in the future counts as recent
        {40 * 86400, false},
    };
    for (const Case& k : cases) {
        WriteFile("[" + Entry(kNow - k.age, "600000") + "]");
        CRecentMerchList store;
        store.LoadFromFile(path, &merchs, kNow);
        EXPECT_EQ(store.HasMerch(a), k.kept) << "age " << k.age;
    }
}

TEST_F(RecentMerchTest, RoundTripKeepsTimesBeyond2038)
{
    CRecentMerchList store;
    store.Touch(a, kNow - 10);
    store.Touch(b, kNow - 5);
    store.Touch(c, 4102444800LL);  // 2100-01-01: a 64-bit time survives
    ASSERT_TRUE(store.SaveToFile(path));
    const std::string text = ReadFile();
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";

    CRecentMerchList again;
    again.LoadFromFile(path, &merchs, kNow);
    EXPECT_EQ(Listed(again), Listed(store));
    EXPECT_EQ(Listed(again).front(), c);
}

TEST_F(RecentMerchTest, FirstEntryWinsAndUnknownOrIncompleteEntriesAreDropped)
{
    WriteFile("[" + Entry(kNow - 100, "600000") + "," + Entry(kNow - 10, "600000") + "," + Entry(kNow, "999999") +
              ",{\"market\":1,\"code\":\"600036\"},{\"time\":" + std::to_string(kNow) +
              ",\"code\":\"601318\"},\"junk\"]");
    CRecentMerchList store;
    store.Touch(b, kNow - 50);
    store.LoadFromFile(path, &merchs, kNow);
    EXPECT_EQ(store.GetCount(), 2);  // a from the file, b from before
    // a keeps the first time read (older than b's), so b is newer.
    EXPECT_EQ(Listed(store).front(), b);
    EXPECT_FALSE(store.HasMerch(c));
}

TEST_F(RecentMerchTest, MissingFileLeavesTheStoreAsItWas)
{
    CRecentMerchList store;
    store.Touch(a, kNow);
    store.LoadFromFile(path, &merchs, kNow);
    EXPECT_EQ(store.GetCount(), 1);
    EXPECT_FALSE(platform::sys::HasDamagedFileNotices());
}

TEST_F(RecentMerchTest, DamagedFileIsSetAsideAndNeverOverwritten)
{
    for (const std::string& damaged : {std::string("[{\"time\":1,"), std::string("{\"time\":1}")}) {
        WriteFile(damaged);
        CRecentMerchList store;
        store.Touch(a, kNow);
        store.LoadFromFile(path, &merchs, kNow);
        EXPECT_EQ(store.GetCount(), 1);
        EXPECT_FALSE(fs::exists(dir / "RecentMerch.xml"));
        const auto notices = platform::sys::TakeDamagedFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        std::string kept;
        ASSERT_TRUE(ReadFileToString(notices[0].copy.c_str(), kept));
        EXPECT_EQ(kept, damaged);
        // The next save writes a new file beside the copy.
        ASSERT_TRUE(store.SaveToFile(path));
        EXPECT_TRUE(ReadFileToString(notices[0].copy.c_str(), kept));
        EXPECT_EQ(kept, damaged);
        fs::remove(notices[0].copy);
    }
}

TEST_F(RecentMerchTest, WriteCutShortLeavesTheOldFileWhole)
{
    CRecentMerchList store;
    store.Touch(a, kNow - 10);
    ASSERT_TRUE(store.SaveToFile(path));
    const std::string before = ReadFile();

    store.Touch(b, kNow - 5);
    store.Touch(c, kNow - 1);
    platform::sys::SetAtomicWriteFault(8);  // the disk fills after 8 bytes of the new file
    EXPECT_FALSE(store.SaveToFile(path));
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_EQ(ReadFile(), before);
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1) << "no temporary left behind";

    CRecentMerchList again;
    again.LoadFromFile(path, &merchs, kNow);
    EXPECT_EQ(Listed(again), std::vector<CMerch*>{a});
}
