// The K-line display parameter store: records, the document's exact text, reading it back,
// and a damaged file that is kept aside.
#include "ioview/chart/KLineBParam.h"

#include "damagedfile.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps "\r\n" as two bytes, which the exact comparison with the expected text depends
// on. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets the key and the three axis flags; the limits and times stay at their defaults unless a test
// changes them.
CKLineBParam Record(int iMarket, const wchar_t* pszCode, int bTop, int bLow, int bClip)
{
    CKLineBParam p;
    p.SetMerch(iMarket, pszCode);
    p.m_bUseMaxTop = bTop;
    p.m_bUseMinLow = bLow;
    p.m_bUseYClip = bClip;
    return p;
}

// Gives each test an empty directory of its own and a clean list of damaged-file notices, so that
// counts of files and notices start from zero.
struct KLineBParamStore : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override
    {
        // The process id keeps test runs in parallel processes apart. Tests within one process
        // share the path, which is why it is removed and created again here.
        dir = fs::temp_directory_path() / ("kline-bparam-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "KLineConfig.xml";
        platform::sys::TakeDamagedFileNotices();
    }
    void TearDown() override
    {
        platform::sys::TakeDamagedFileNotices();
        // The overload with an error code does not throw when removal fails, so a file still in
        // use cannot fail the test during clean-up.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    CString Path() const { return CString(file.wstring().c_str()); }
};

TEST(KLineBParam, DefaultsCopiesAndValidity)
{
    CKLineBParam p;
    EXPECT_EQ(p.m_fUserMaxTop, 3.4028235e38f);
    EXPECT_EQ(p.m_fUserMinLow, 1.1754944e-38f);
    EXPECT_EQ(p.GetMarketId(), -1);
    EXPECT_FALSE(p.IsValid());

    // In these rows a record is valid when its market id is above 0 and its code is not empty. The
    // axis counts as set when the record is valid and at least one flag is on, so market 0 with
    // three flags on still gives false.
    struct {
        int iMarket;
        const wchar_t* pszCode;
        int bTop, bLow, bClip;
        bool bValid, bSet;
    } aCases[] = {
        {1, L"600000", 1, 0, 0, true, true},   {1, L"600000", 0, 0, 1, true, true},
        {1, L"600000", 0, 0, 0, true, false},  {0, L"600000", 1, 1, 1, false, false},
        {1, L"", 1, 1, 1, false, false},       {-1, L"600000", 1, 0, 0, false, false},
    };
    for (const auto& c : aCases) {
        CKLineBParam r = Record(c.iMarket, c.pszCode, c.bTop, c.bLow, c.bClip);
        EXPECT_EQ(r.IsValid(), c.bValid) << c.iMarket;
        EXPECT_EQ(r.IsUserYAxisSet(), c.bSet) << c.iMarket;
    }

    // Copies carry every field but the overlay slots.
    CKLineBParam a = Record(1, L"600000", 1, 0, 1);
    a.m_fUserMaxTop = 12.5f;
    a.m_fCurYClip = 4;
    a.m_dwSpare = 9;
    a.m_TimeEnd = CTime(__time64_t(1700000000));
    a.m_aOverlay[3].m_dwWord1 = 77;
    // One copy is constructed and one assigned, because the overlay slots behave differently to
    // the eye: the new object shows 0 there, while the assigned one keeps the 5 it had before.
    CKLineBParam b(a);
    CKLineBParam c;
    c.m_aOverlay[3].m_dwWord1 = 5;
    c = a;
    for (const CKLineBParam* p2 : {&b, &c}) {
        EXPECT_EQ(p2->m_fUserMaxTop, 12.5f);
        EXPECT_EQ(p2->m_fCurYClip, 4.0f);
        EXPECT_EQ(p2->m_dwSpare, 9u);
        EXPECT_EQ(p2->m_TimeEnd.GetTime(), 1700000000);
        EXPECT_EQ(p2->GetMerchCode(), L"600000");
        EXPECT_EQ(p2->m_bUseYClip, 1);
    }
    EXPECT_EQ(b.m_aOverlay[3].m_dwWord1, 0u);
    EXPECT_EQ(c.m_aOverlay[3].m_dwWord1, 5u);
}

TEST(KLineBParam, ManagerRecords)
{
    CKLineBParamMgr Mgr;
    EXPECT_FALSE(Mgr.IsModified());
    EXPECT_EQ(Mgr.GetKLineSpace(), 3.0f);
    EXPECT_EQ(CKLineBParamMgr::GetMinKLineSpace(), 3);
    // Changing the space alone does not mark the manager as modified; storing a record does.
    Mgr.SetKLineSpace(5);
    EXPECT_FALSE(Mgr.IsModified());

    // Filled with other values beforehand, so the checks below prove that a failed lookup resets
    // the caller's record instead of leaving it as it was.
    CKLineBParam Out = Record(9, L"X", 1, 1, 1);
    EXPECT_FALSE(Mgr.GetKLineBParam(1, L"600000", &Out));
    EXPECT_EQ(Out.GetMarketId(), -1);
    EXPECT_EQ(Out.GetMerchCode(), L"");
    EXPECT_EQ(Out.m_bUseMaxTop, 0);

    CKLineBParam r = Record(1, L"600000", 1, 0, 0);
    // Replacing needs an existing record: on an empty manager it fails, adds nothing and leaves
    // the modified flag off.
    EXPECT_FALSE(Mgr.ReplaceKLineBParam(1, L"600000", &r));
    EXPECT_EQ(Mgr.GetCount(), 0);
    EXPECT_FALSE(Mgr.IsModified());

    // Updating returns the record's index. A new key is appended, while a known key is overwritten
    // in place, so the second call for 600000 gives 0 again and the count stays at 2.
    EXPECT_EQ(Mgr.UpdateKLineBParam(r), 0);
    EXPECT_TRUE(Mgr.IsModified());
    EXPECT_EQ(Mgr.UpdateKLineBParam(Record(2, L"000001", 1, 0, 0)), 1);
    r.m_fUserMaxTop = 20;
    EXPECT_EQ(Mgr.UpdateKLineBParam(r), 0);
    EXPECT_EQ(Mgr.GetCount(), 2);
    EXPECT_EQ(Mgr.FindKLineBParam(1, L"600000"), 0);
    EXPECT_EQ(Mgr.FindKLineBParam(2, L"000001"), 1);
    // Market 1 and code 000001 are both stored, but in different records; the two parts must match
    // together.
    EXPECT_EQ(Mgr.FindKLineBParam(1, L"000001"), -1);
    EXPECT_EQ(Mgr.FindKLineBParam(5, L"ab"), -1);
    ASSERT_TRUE(Mgr.GetKLineBParam(1, L"600000", &Out));
    EXPECT_EQ(Out.m_fUserMaxTop, 20.0f);

    // Codes compare with their case.
    EXPECT_EQ(Mgr.UpdateKLineBParam(Record(5, L"ab", 1, 0, 0)), 2);
    EXPECT_EQ(Mgr.UpdateKLineBParam(Record(5, L"AB", 1, 0, 0)), 3);

    r.m_fUserMaxTop = 30;
    // Unlike the first attempt, the key now exists, so the new limit of 30 takes effect.
    EXPECT_TRUE(Mgr.ReplaceKLineBParam(1, L"600000", &r));
    ASSERT_TRUE(Mgr.GetKLineBParam(1, L"600000", &Out));
    EXPECT_EQ(Out.m_fUserMaxTop, 30.0f);
}

TEST_F(KLineBParamStore, GoldenTextAndRoundTrip)
{
    CKLineBParamMgr Mgr;
    CKLineBParam a = Record(1, L"600000", 1, 1, 0);
    a.m_fUserMaxTop = 12.5f;
    a.m_fUserMinLow = 8.25f;
    a.m_TimeEnd = CTime(__time64_t(1700000000));
    Mgr.UpdateKLineBParam(a);
    Mgr.UpdateKLineBParam(Record(1, L"600001", 0, 0, 0));  // no axis setting: not written
    Mgr.UpdateKLineBParam(Record(0, L"600002", 1, 1, 1));  // not valid: not written
    // This code needs escaping for four characters and holds one outside ASCII. Only the clip flag
    // is on, which is enough for the record to be written.
    CKLineBParam b = Record(2001, L"A&B\"<中>", 0, 0, 1);
    b.m_fUserYClip = 1.5f;
    Mgr.UpdateKLineBParam(b);

    // The text is compared character by character, including the spaces before some equals signs
    // and the mix of "\n" and "\r\n". Numbers have three decimals, so the default lower limit of
    // 1.1754944e-38 appears as 0.000 and the default upper limit is written out in full.
    const CString StrExpected =
        L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
        L"<XMLDATA version=\"1.0\" app = \"plexar\" data = \"KLineBParam\">\n"
        L"<KLine_Param_Item_Group XRightSpace=\"3.000\">\r\n"
        L"<KLine_Param_Item iMarketId=\"1\"  MerchCode=\"600000\" UseDefYMaxTop=\"12.500\" UseDefYMinLow=\"8.250\" "
        L"UseDefYClip=\"0.000\" UseYClip=\"0\" UseMaxTop=\"1\" UseMinLow=\"1\" UseDayBegin =\"0\" "
        L"UseDayEnd =\"1700000000\" />\r\n"
        L"<KLine_Param_Item iMarketId=\"2001\"  MerchCode=\"A&amp;B&quot;&lt;中&gt;\" "
        L"UseDefYMaxTop=\"340282346638528859811704183484516925440.000\" UseDefYMinLow=\"0.000\" "
        L"UseDefYClip=\"1.500\" UseYClip=\"1\" UseMaxTop=\"0\" UseMinLow=\"0\" UseDayBegin =\"0\" UseDayEnd =\"0\" />\r\n"
        L"</KLine_Param_Item_Group>\r\n"
        L"</XMLDATA>";
    EXPECT_EQ(Mgr.BuildXmlText(), StrExpected);

    ASSERT_TRUE(Mgr.SaveToFile(Path()));
    // The file must hold exactly the UTF-8 bytes of the text, with no byte order mark and no
    // changed line ends.
    EXPECT_EQ(ReadAll(file), std::string(CW2A(StrExpected, CP_UTF8)));

    CKLineBParamMgr Back;
    // A space different from the file's 3.000, so that the check after loading shows the file's
    // value replacing it.
    Back.SetKLineSpace(7);
    ASSERT_TRUE(Back.LoadFromFile(Path()));
    EXPECT_TRUE(Back.IsLoaded());
    // A successful load leaves the manager marked as modified.
    EXPECT_TRUE(Back.IsModified());
    EXPECT_EQ(Back.GetKLineSpace(), 3.0f);
    ASSERT_EQ(Back.GetCount(), 2);
    CKLineBParam Out;
    ASSERT_TRUE(Back.GetKLineBParam(1, L"600000", &Out));
    EXPECT_EQ(Out.m_fUserMaxTop, 12.5f);
    EXPECT_EQ(Out.m_fUserMinLow, 8.25f);
    EXPECT_EQ(Out.m_bUseMaxTop, 1);
    EXPECT_EQ(Out.m_bUseMinLow, 1);
    EXPECT_EQ(Out.m_bUseYClip, 0);
    EXPECT_EQ(Out.m_TimeEnd.GetTime(), 1700000000);
    ASSERT_TRUE(Back.GetKLineBParam(2001, L"A&B\"<中>", &Out));
    EXPECT_EQ(Out.m_fUserYClip, 1.5f);
    // Equal text does not prove equal floats: a limit too small for three decimals is written as
    // 0.000 either way.
    EXPECT_EQ(Back.BuildXmlText(), StrExpected);
}

TEST_F(KLineBParamStore, ReadingItems)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded. The root's version and app differ from what saving writes, and the
    // load still succeeds.
    std::ofstream(file, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA version=\"9\" app=\"other\" data=\"KLineBParam\">"
           "<KLine_Param_Item_Group XRightSpace=\"6.5\">"
           "<KLine_Param_Item iMarketId=\"1\" MerchCode=\"600000\" UseMaxTop=\"1\" UseDefYMaxTop=\"11\"/>"
           "<KLine_Param_Item iMarketId=\"1\" MerchCode=\"600000\" UseMaxTop=\"7\" UseDefYMaxTop=\"22\"/>"
           "<KLine_Param_Item iMarketId=\"3\" MerchCode=\"CU01\" UseYClip=\"-2\"/>"
           "<Other iMarketId=\"4\" MerchCode=\"X\"/>"
           "</KLine_Param_Item_Group></XMLDATA>";
    CKLineBParamMgr Mgr;
    ASSERT_TRUE(Mgr.LoadFromFile(Path()));
    EXPECT_EQ(Mgr.GetKLineSpace(), 6.5f);
    // Four elements give two records: the repeated key is merged and the element with another name
    // is skipped.
    ASSERT_EQ(Mgr.GetCount(), 2);
    CKLineBParam Out;
    ASSERT_TRUE(Mgr.GetKLineBParam(1, L"600000", &Out));
    EXPECT_EQ(Out.m_fUserMaxTop, 22.0f);  // the later item wins
    EXPECT_EQ(Out.m_bUseMaxTop, 1);       // any non-zero value is 1
    ASSERT_TRUE(Mgr.GetKLineBParam(3, L"CU01", &Out));
    EXPECT_EQ(Out.m_bUseYClip, 1);
    EXPECT_EQ(Out.m_fUserMinLow, 1.1754944e-38f);  // missing: the default, not 0
    EXPECT_EQ(Out.m_fUserMaxTop, 3.4028235e38f);

    // A root without the group: an empty list, the space unchanged.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "<XMLDATA/>";
    // Loading replaces the list instead of adding to it, so the two records from the first file
    // are gone.
    ASSERT_TRUE(Mgr.LoadFromFile(Path()));
    EXPECT_EQ(Mgr.GetCount(), 0);
    EXPECT_EQ(Mgr.GetKLineSpace(), 6.5f);
}

TEST_F(KLineBParamStore, MissingOrDamagedFileKeepsTheRecords)
{
    CKLineBParamMgr Mgr;
    // The record that has to survive both failed loads and then reach the new file.
    Mgr.UpdateKLineBParam(Record(1, L"600000", 1, 0, 0));
    EXPECT_FALSE(Mgr.LoadFromFile(Path()));  // missing
    EXPECT_EQ(Mgr.GetCount(), 1);
    EXPECT_FALSE(Mgr.IsLoaded());

    // Cut off in the middle of a tag, so the text cannot be parsed as a complete document.
    const std::string strDamaged = "<XMLDATA><KLine_Param_Item_Group><KLine_Param_Item iMarketId=\"1\"";
    std::ofstream(file, std::ios::binary) << strDamaged;
    EXPECT_FALSE(Mgr.LoadFromFile(Path()));
    EXPECT_EQ(Mgr.GetCount(), 1);
    // The damaged file was moved aside before anything could be written over it.
    EXPECT_FALSE(fs::exists(file));
    int iAside = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("KLineConfig.xml.damaged-", 0) == 0) {
            // Searching backwards from position 0 can match only at the start of the name, which
            // makes the condition a prefix test; the rest of the name is left open.
            ++iAside;
            EXPECT_EQ(ReadAll(e.path()), strDamaged);
        }
    EXPECT_EQ(iAside, 1);
    // One damaged file gives one notice. The missing file before it gave none, as the list was
    // emptied in SetUp.
    EXPECT_EQ(platform::sys::TakeDamagedFileNotices().size(), 1u);

    // A save now writes a fresh file and leaves the copy alone.
    ASSERT_TRUE(Mgr.SaveToFile(Path()));
    // A second manager reads the file back, proving that the record kept in memory was what the
    // save wrote.
    CKLineBParamMgr Back;
    ASSERT_TRUE(Back.LoadFromFile(Path()));
    EXPECT_EQ(Back.GetCount(), 1);
}

TEST(KLineBParam, WithoutSessionNothingLoadsOrSaves)
{
    // The shared instance is used here, and its load and save take no path. Both report failure
    // through their return value when there is no session.
    CKLineBParamMgr& Mgr = CKLineBParamMgr::Instance();
    EXPECT_EQ(&Mgr, &CKLineBParamMgr::Instance());
    EXPECT_FALSE(Mgr.LoadFromXml());
    EXPECT_FALSE(Mgr.SaveToXml());
}

}  // namespace
