// The radar's stored settings and its range file "MerchRange.dat".
#include "alarm/MarketRadarCalc.h"
#include "commonlib/EtcConfig.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "damagedfile.h"
#include "radar_fake_host.h"
#include "winthread.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace radartest;
namespace fs = std::filesystem;

namespace {

// Each test gets its own home directory, so the settings and the range file it writes cannot reach
// another test. The radar host is a member, so it lives only as long as one test.
class MarketRadarFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart, and the counter does so
        // for tests within one process.
        m_Home = fs::temp_directory_path() / ("radar-home-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                              std::to_string(++s_iRun));
        fs::remove_all(m_Home);
        fs::create_directories(m_Home / "config");
        CPathFactory::SetRootsForTest(CString(m_Home.c_str()), CPathFactory::GetResourcePath());
        // The configuration object is shared by the whole process, so it is read again once the
        // roots point at the new home; before that it would still hold the previous test's values.
        CEtcXmlConfig::Instance()->Reload();
        // Drops notices left by earlier tests, because the range cases count only those of their
        // own load.
        platform::sys::TakeDamagedFileNotices();
        m_aMerchs = KnownMerchs(m_Host, 3);
        // Loading and saving the range are static calls that take no host, so the shared instance
        // is given one here.
        CMarketRadarCalc::Instance()->SetHost(&m_Host);
    }
    void TearDown() override
    {
        // m_Host is destroyed with the fixture while the shared instance lives on, so the pointer
        // must be taken back first.
        CMarketRadarCalc::Instance()->SetHost(nullptr);
        fs::remove_all(m_Home);
    }
    fs::path RangePath() const
    {
        return fs::path(std::wstring(CPathFactory::GetSaveConfigFileName(L"MerchRange.dat", CString()).GetString()));
    }
    void WriteRange(const std::string& Bytes) const
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before a test loads it.
        std::ofstream(RangePath(), std::ios::binary) << Bytes;
    }
    static std::string Int(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    // One record is 36 bytes: a 4-byte market id and 16 UTF-16 units of code, padded with zeros.
    // "600001" fills 6 units and leaves 10 zero. A code of more than 16 units would be cut without
    // a closing zero.
    static std::string Record(int32_t iMarket, const std::u16string& Code)
    {
        std::u16string c = Code;
        c.resize(16, u'\0');
        return Int(iMarket) + std::string(reinterpret_cast<const char*>(c.data()), 32);
    }
    int Market() const { return m_aMerchs[0]->GetMarketId(); }

    static inline int s_iRun = 0;
    fs::path m_Home;
    CFakeRadarHost m_Host;
    std::vector<CMerch*> m_aMerchs;
};

struct T_RangeCase {
    const char* m_pszName;
    // A function rather than finished bytes: the market id is known only once the fixture has its
    // merchandise, long after this table is built.
    std::function<std::string(int iMarket)> m_fnBytes;
    std::vector<int> m_aExpected;  // indexes of the known merchandise, in order
    // True when the load must move the file away and leave exactly one notice.
    bool m_bSetAside;
};

// Repeats the fixture's helper because the table's lambdas stand outside the class and cannot
// reach its protected members.
std::string RangeInt(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string RangeRecord(int32_t iMarket, std::u16string Code)
{
    Code.resize(16, u'\0');
    return RangeInt(iMarket) + std::string(reinterpret_cast<const char*>(Code.data()), 32);
}

// Damage is a matter of layout, not content. With 4 + 36 + 10 bytes the whole record still loads,
// but the 10 left over set the file aside. An unknown code in a well-formed record only drops that
// entry, and a header without records is a valid empty list.
const T_RangeCase kRangeCases[] = {
    {"two records", [](int m) { return RangeInt(36) + RangeRecord(m, u"600001") + RangeRecord(m, u"600000"); },
     {1, 0}, false},
    {"first value not 36", [](int m) { return RangeInt(35) + RangeRecord(m, u"600000"); }, {}, true},
    {"a partial record after a whole one",
     [](int m) { return RangeInt(36) + RangeRecord(m, u"600002") + std::string(10, 'x'); }, {2}, true},
    {"an unknown merchandise is dropped",
     [](int m) { return RangeInt(36) + RangeRecord(m, u"999999") + RangeRecord(m, u"600000"); }, {0}, false},
    {"three bytes", [](int) { return RangeInt(36).substr(0, 3); }, {}, true},
    {"the header alone", [](int) { return RangeInt(36); }, {}, false},
};

class MarketRadarRangeRead : public MarketRadarFiles, public testing::WithParamInterface<T_RangeCase> {};

TEST_P(MarketRadarRangeRead, LoadsTheWholeRecordsAndSetsADamagedFileAside)
{
    const T_RangeCase& c = GetParam();
    WriteRange(c.m_fnBytes(Market()));
    CArray<CMerch*, CMerch*> aLoaded;
    // Loading must replace the list: if this entry survived, the size check below would fail.
    aLoaded.Add(m_aMerchs[2]);  // emptied first
    CMarketRadarCalc::LoadMerchRange(aLoaded);
    ASSERT_EQ(aLoaded.GetSize(), INT_PTR(c.m_aExpected.size()));
    for (size_t i = 0; i < c.m_aExpected.size(); ++i)
        EXPECT_EQ(aLoaded[INT_PTR(i)], m_aMerchs[size_t(c.m_aExpected[i])]);
    const auto aNotices = platform::sys::TakeDamagedFileNotices();
    EXPECT_EQ(aNotices.size(), c.m_bSetAside ? 1u : 0u);
    // A damaged file is kept beside, not overwritten; a sound one stays where it was.
    EXPECT_EQ(fs::exists(RangePath()), !c.m_bSetAside);
}

INSTANTIATE_TEST_SUITE_P(Table, MarketRadarRangeRead, testing::ValuesIn(kRangeCases),
                         [](const testing::TestParamInfo<T_RangeCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "three
                             // bytes" becomes "three_bytes". Two case names must not become equal
                             // this way.
                             std::string s = info.param.m_pszName;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

TEST_F(MarketRadarFiles, SavesInListOrderCutsLongCodesAndDeletesForAnEmptyList)
{
    CMerch* pLong = Merch(L"ABCDEFGHIJKLMNOPQ");  // 17 characters
    CArray<CMerch*, CMerch*> aList;
    aList.Add(m_aMerchs[1]);
    aList.Add(pLong);
    aList.Add(nullptr);  // skipped
    aList.Add(m_aMerchs[1]);  // a list may hold one twice
    CMarketRadarCalc::SaveMerchRange(aList);
    std::string Bytes;
    ASSERT_TRUE(ReadFileToString(CString(RangePath().c_str()), Bytes));
    // 4 + 3 * 36 = 112 bytes. The long code loses its last two characters: 15 are kept, so the
    // 16th unit stays zero. The null entry leaves no gap.
    EXPECT_EQ(Bytes, Int(36) + Record(Market(), u"600001") + Record(Market(), u"ABCDEFGHIJKLMNO") +
                         Record(Market(), u"600001"));

    CMarketRadarCalc::SaveMerchRange(CArray<CMerch*, CMerch*>());
    EXPECT_FALSE(fs::exists(RangePath()));
    CArray<CMerch*, CMerch*> aLoaded;
    // A missing file loads as an empty list.
    CMarketRadarCalc::LoadMerchRange(aLoaded);
    EXPECT_EQ(aLoaded.GetSize(), 0);
}

TEST_F(MarketRadarFiles, StoresTheSettingsAsTextsAndReadsThemBack)
{
    CMarketRadarCalc Calc;
    Calc.SetHost(&m_Host);
    T_MarketRadarParam Param;
    // Six decimals turn this into "0.000000", so it comes back as exactly 0 further down.
    Param.m_fRiseOverValue = 0.0000004f;  // below what "%f" keeps
    Param.m_iShowDlgListAlarm = 1;
    Param.m_iMerchRange = 2;
    Param.m_aMerchs.Add(m_aMerchs[0]);
    Calc.SetParam(Param);

    CString s;
    CEtcXmlConfig* pEtc = CEtcXmlConfig::Instance();
    // Values not set above are the defaults of a fresh parameter block. "Start" is 0 because this
    // radar was never started.
    const struct { const wchar_t* key; const wchar_t* text; } kStored[] = {
        {L"Conditions", L"2044"},        {L"WhatIsBigVol", L"0.001000"},  {L"RiseOverValue", L"0.000000"},
        {L"HugeAmountValue", L"1500000.000000"}, {L"BigVolTimeRange", L"5"}, {L"MerchRange", L"2"},
        {L"Start", L"0"},
    };
    for (const auto& k : kStored) {
        ASSERT_TRUE(pEtc->ReadEtcConfig(L"MarketRadar", k.key, nullptr, s)) << k.key;
        EXPECT_EQ(s, CString(k.text)) << k.key;
    }
    // A threshold that does not scan keeps its value; any non-zero pop-up value is 1.
    pEtc->WriteEtcConfig(L"MarketRadar", L"FallBelowValue", L"abc");
    // Written past SetParam, straight into the configuration, so that the second radar meets texts
    // the first one did not store.
    pEtc->WriteEtcConfig(L"MarketRadar", L"ShowDlgListAlarm", L"7");
    CMarketRadarCalc Other;
    Other.SetHost(&m_Host);
    Other.LoadSettings();
    T_MarketRadarParam Loaded;
    Other.GetParam(Loaded);
    EXPECT_EQ(Loaded.m_fRiseOverValue, 0.f);
    // 0.05 is the value held before loading; "abc" leaves it alone.
    EXPECT_FLOAT_EQ(Loaded.m_fFallBelowValue, 0.05f);
    EXPECT_EQ(Loaded.m_iShowDlgListAlarm, 1);
    EXPECT_EQ(Loaded.m_iMerchRange, 2);
    // The list came back through the range file, which SetParam had written along with the
    // settings.
    ASSERT_EQ(Loaded.m_aMerchs.GetSize(), 1);
    EXPECT_EQ(Loaded.m_aMerchs[0], m_aMerchs[0]);
    EXPECT_FALSE(Other.IsRunning());
}

TEST(MarketRadarChecks, RefusesSharesAndMinutesOutsideTheirRanges)
{
    // Shares must lie above 0 and up to 1, minutes from 1 to 240, and amount and count may be 0
    // but not negative. Both ends of the minutes are tried from each side: 1 and 240 pass, 0 and
    // 241 fail.
    const struct { float share; int minutes; float amount; int count; bool ok; } kCases[] = {
        {0.001f, 5, 1500000, 3, true}, {1.0f, 1, 0, 0, true},  {1.0f, 240, 0, 0, true},
        {0.f, 5, 1500000, 3, false},   {1.01f, 5, 1500000, 3, false}, {-0.1f, 5, 1500000, 3, false},
        {0.001f, 0, 1500000, 3, false}, {0.001f, 241, 1500000, 3, false}, {0.001f, 5, -1, 3, false},
        {0.001f, 5, 1500000, -1, false},
    };
    for (const auto& c : kCases) {
        // Puts the share into each of the four fields in turn. The condition is built anew every
        // time, so the other three keep their defaults and a refused share, such as 1.01, can only
        // come from the field under test.
        for (int iField = 0; iField < 4; ++iField) {
            T_MarketRadarCondition Cond;
            float* apShares[] = {&Cond.m_fWhatIsBigVol, &Cond.m_fRiseOverValue, &Cond.m_fFallBelowValue,
                                 &Cond.m_fSingleTradeRiseFallValue};
            *apShares[iField] = c.share;
            Cond.m_iBigVolTimeRange = c.minutes;
            Cond.m_fHugeAmountValue = c.amount;
            Cond.m_iBigVolOverCount = c.count;
            // An empty text means the condition is accepted.
            EXPECT_EQ(CheckMarketRadarCondition(Cond).IsEmpty(), c.ok)
                << c.share << " " << c.minutes << " " << c.amount << " " << c.count << " field " << iField;
        }
    }
}

}  // namespace
