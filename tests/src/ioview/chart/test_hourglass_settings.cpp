// The profile views' saved settings: values in range are taken, others refused with the
// value held kept; written attributes read back.
#include "ioview/chart/MarketProfileSettings.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

using mprofile::T_MarketProfileSettings;

// m_iPeriod, m_fInterval and m_iPercent are what the settings must hold after reading, so a
// refused or absent attribute is listed with the starting value: period 15, interval -1, percent
// 0.
struct T_HgSettingsCase {
    const char* m_pszName;
    const char* m_pszXml;
    int m_iPeriod;
    float m_fInterval;
    int m_iPercent;
    bool m_bAllTaken;
};

class HourGlassSettingsXml : public ::testing::TestWithParam<T_HgSettingsCase> {};

TEST_P(HourGlassSettingsXml, ReadsOrRefuses)
{
    const T_HgSettingsCase& c = GetParam();
    TiXmlDocument doc;
    doc.Parse(c.m_pszXml);
    ASSERT_NE(nullptr, doc.RootElement());
    T_MarketProfileSettings s;
    // False means at least one attribute was refused, but the others still count: with sgment 45
    // and range 50 the read returns false, the period stays 15 and the percent becomes 50.
    EXPECT_EQ(c.m_bAllTaken, s.ReadXml(*doc.RootElement()));
    EXPECT_EQ(c.m_iPeriod, s.m_iPeriod);
    EXPECT_FLOAT_EQ(c.m_fInterval, s.m_fInterval);
    EXPECT_EQ(c.m_iPercent, s.m_iPercent);
}

// An interval of -1 is taken although -0.5 is refused, because -1.000000 is what unset settings
// write and it has to load again. The last argument names the tests, so the names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HourGlassSettingsXml,
    ::testing::Values(
        T_HgSettingsCase{"AllInRange", "<IoView sgment=\"30\" skip=\"0.050000\" range=\"70\"/>", 30, 0.05f, 70, true},
        T_HgSettingsCase{"Absent", "<IoView/>", 15, -1.0f, 0, true},
        T_HgSettingsCase{"Period120", "<IoView sgment=\"120\"/>", 120, -1.0f, 0, true},
        T_HgSettingsCase{"PeriodNotOffered", "<IoView sgment=\"45\" range=\"50\"/>", 15, -1.0f, 50, false},
        T_HgSettingsCase{"PeriodZero", "<IoView sgment=\"0\"/>", 15, -1.0f, 0, false},
        T_HgSettingsCase{"PercentBounds", "<IoView range=\"100\"/>", 15, -1.0f, 100, true},
        T_HgSettingsCase{"PercentAbove", "<IoView range=\"101\"/>", 15, -1.0f, 0, false},
        T_HgSettingsCase{"PercentNegative", "<IoView range=\"-5\"/>", 15, -1.0f, 0, false},
        T_HgSettingsCase{"IntervalZero", "<IoView skip=\"0.000000\"/>", 15, -1.0f, 0, false},
        T_HgSettingsCase{"IntervalNegative", "<IoView skip=\"-0.5\"/>", 15, -1.0f, 0, false},
        T_HgSettingsCase{"IntervalUnsetSaved", "<IoView skip=\"-1.000000\"/>", 15, -1.0f, 0, true},
        T_HgSettingsCase{"IntervalNotANumber", "<IoView skip=\"nan\"/>", 15, -1.0f, 0, false},
        T_HgSettingsCase{"Garbage", "<IoView sgment=\"15x\" range=\"abc\" skip=\"\"/>", 15, -1.0f, 0, false}),
    [](const ::testing::TestParamInfo<T_HgSettingsCase>& i) { return std::string(i.param.m_pszName); });

TEST(HourGlassSettings, WrittenAttributesReadBack)
{
    T_MarketProfileSettings s;
    ASSERT_TRUE(s.SetPeriod(60));
    ASSERT_TRUE(s.SetInterval(0.25f));
    ASSERT_TRUE(s.SetPercent(0));
    CString StrAttrs = s.XmlAttributes();
    // The text starts with a space so that it can follow the element name directly, as the
    // concatenation below does.
    EXPECT_EQ(CString(L" sgment=\"60\" skip=\"0.250000\" range=\"0\""), StrAttrs);

    CString StrXml = L"<IoView" + StrAttrs + L"/>";
    TiXmlDocument doc;
    // The CW2A buffer lives until the end of this statement, which covers the whole Parse call.
    doc.Parse(static_cast<const char*>(CW2A(StrXml, CP_UTF8)));
    ASSERT_NE(nullptr, doc.RootElement());
    T_MarketProfileSettings back;
    EXPECT_TRUE(back.ReadXml(*doc.RootElement()));
    EXPECT_EQ(s, back);

    T_MarketProfileSettings unset;
    EXPECT_EQ(CString(L" sgment=\"15\" skip=\"-1.000000\" range=\"0\""), unset.XmlAttributes());
}

TEST(HourGlassSettings, SettersRefuseOutOfRange)
{
    T_MarketProfileSettings s;
    EXPECT_FALSE(s.SetPeriod(20));
    EXPECT_FALSE(s.SetPercent(-1));
    EXPECT_FALSE(s.SetInterval(0.0f));
    // Three refusals in a row must leave the object equal to a new one.
    EXPECT_EQ(T_MarketProfileSettings{}, s);
}

}  // namespace
