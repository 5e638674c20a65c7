// The chip views' settings document: what loading makes of each value, a saved document read
// back, a damaged document set aside with the defaults kept, and a new setting reaching every
// chip view of the frame.
#include "chouma_test_support.h"

#include "commonlib/XmlHelper.h"
#include "damagedfile.h"

#include <filesystem>
#include <fstream>

using namespace choumatest;
namespace fs = std::filesystem;

namespace {

// Runs LoadChouMaSetting and SaveChouMaSetting against a document in a temporary folder, and
// ApplyChouMaSetting against a page with two chip views. The fixture gives a test an empty folder
// and an empty list of damaged-file notices, so the files and notices a test counts are its own.
// Write puts a "param" fragment into a complete document; damaged input is written by hand.
// Loading fills a record the caller owns and tells by its return value whether it read anything.
class ChouMaSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder.
        // Tests of one process share the name, so the folder is removed before it is made.
        folder = fs::temp_directory_path() / ("chouma-settings-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = CString((folder / "ChouMaParam.xml").wstring().c_str());
        platform::sys::TakeDamagedFileNotices();
    }
    void TearDown() override
    {
        fs::remove_all(folder);
        platform::sys::TakeDamagedFileNotices();
    }
    // Opening the stream truncates the file, so one test can write case after case to the same
    // path. The temporary stream closes at the end of the statement, before the document is
    // loaded.
    void Write(const std::string& strParam)
    {
        std::ofstream(fs::path(path.GetString())) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                                     "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChouMaFenBu\">"
                                                  << strParam << "</XMLDATA>\n";
    }
    fs::path folder;
    CString path;
};

TEST_F(ChouMaSettings, LoadingPutsEveryValueInItsRange)
{
    const T_ChouMaParam Defaults;
    // Values out of range are replaced, not clamped: ratio 20 becomes 1.0, not the nearest limit.
    // A bad rate becomes 0.001, while a missing one keeps the record's 0.003. A list that is
    // present is sorted, loses duplicates and negative numbers and has 0 in front: 30, 5, 5, 0, -3
    // gives 0, 5, 30, and an empty list gives 0 alone.
    struct Case {
        const char* what;
        const char* param;
        float fRatio;
        int iAlgorithm;
        int iDivide;
        float fRate;
        std::vector<int> aLong, aRecent;
    } cases[] = {
        {"in range", "<param tradeRateRatio=\"2.500000\" chengBenFenBuSuanFa=\"1\" divide=\"600\" defaultTradeRate=\"0.010000\"/>",
         2.5f, 1, 600, 0.01f, Defaults.m_aCycles0, Defaults.m_aCycles1},
        {"divide 400: 600", "<param divide=\"400\"/>", 1.0f, 0, 600, 0.003f, Defaults.m_aCycles0, Defaults.m_aCycles1},
        {"algorithm 5: 0", "<param chengBenFenBuSuanFa=\"5\"/>", 1.0f, 0, 600, 0.003f, Defaults.m_aCycles0,
         Defaults.m_aCycles1},
        {"ratio 20: 1.0", "<param tradeRateRatio=\"20\"/>", 1.0f, 0, 600, 0.003f, Defaults.m_aCycles0, Defaults.m_aCycles1},
        {"ratio 0.05: 1.0", "<param tradeRateRatio=\"0.05\"/>", 1.0f, 0, 600, 0.003f, Defaults.m_aCycles0,
         Defaults.m_aCycles1},
        {"rate 1.5: 0.001", "<param defaultTradeRate=\"1.5\"/>", 1.0f, 0, 600, 0.001f, Defaults.m_aCycles0,
         Defaults.m_aCycles1},
        {"rate -0.2: 0.001", "<param defaultTradeRate=\"-0.2\"/>", 1.0f, 0, 600, 0.001f, Defaults.m_aCycles0,
         Defaults.m_aCycles1},
        {"cycles 30,5,5,0,-3: 0,5,30; a missing list keeps its own",
         "<param><cycleArray id=\"0\"><cycle cycle=\"30\"/><cycle cycle=\"5\"/><cycle cycle=\"5\"/><cycle cycle=\"0\"/>"
         "<cycle cycle=\"-3\"/><cycle/></cycleArray><cycleArray id=\"7\"><cycle cycle=\"9\"/></cycleArray></param>",
         1.0f, 0, 600, 0.003f, {0, 5, 30}, Defaults.m_aCycles1},
        {"the recent list alone, emptied", "<param><cycleArray id=\"1\"></cycleArray></param>", 1.0f, 0, 600, 0.003f,
         Defaults.m_aCycles0, {0}},
    };
    for (const Case& c : cases) {
        Write(c.param);
        // A new record for each case, because what a document leaves out stays as the record had
        // it; a shared one would carry values from case to case.
        T_ChouMaParam p;
        ASSERT_TRUE(LoadChouMaSetting(p, path)) << c.what;
        EXPECT_FLOAT_EQ(p.m_fTradeRateRatio, c.fRatio) << c.what;
        EXPECT_EQ(p.m_iChengBenFenBuSuanFa, c.iAlgorithm) << c.what;
        EXPECT_EQ(p.m_iDivide, c.iDivide) << c.what;
        EXPECT_FLOAT_EQ(p.m_fDefaultTradeRate, c.fRate) << c.what;
        EXPECT_EQ(p.m_aCycles0, c.aLong) << c.what;
        EXPECT_EQ(p.m_aCycles1, c.aRecent) << c.what;
    }
    // No document, or one without "param": nothing read, the record as it was.
    T_ChouMaParam p;
    // 3 is not the default 1.0, so the last check can tell an untouched record from one reset to
    // its defaults.
    p.m_fTradeRateRatio = 3;
    fs::remove(fs::path(path.GetString()));
    EXPECT_FALSE(LoadChouMaSetting(p, path));
    Write("<other/>");
    EXPECT_FALSE(LoadChouMaSetting(p, path));
    EXPECT_EQ(p.m_fTradeRateRatio, 3.f);
    EXPECT_TRUE(platform::sys::TakeDamagedFileNotices().empty());
}

TEST_F(ChouMaSettings, ADamagedDocumentIsSetAsideOnceAndTheDefaultsStay)
{
    // Written without Write, which would close the root element. The ratio 2 stands before the
    // break, yet the record has to keep 1.0.
    std::ofstream(fs::path(path.GetString())) << "<XMLDATA><param tradeRateRatio=\"2\"";
    T_ChouMaParam p;
    EXPECT_FALSE(LoadChouMaSetting(p, path));
    EXPECT_EQ(p.m_fTradeRateRatio, 1.0f);
    EXPECT_FALSE(fs::exists(fs::path(path.GetString()))) << "moved aside";
    int iCopies = 0;
    for (const auto& e : fs::directory_iterator(folder))
        iCopies += e.path().filename().string().find(".damaged-") != std::string::npos ? 1 : 0;
    EXPECT_EQ(iCopies, 1);
    EXPECT_EQ(platform::sys::TakeDamagedFileNotices().size(), 1u) << "the user is told";
    // Saving writes a new document beside the kept copy.
    EXPECT_TRUE(SaveChouMaSetting(p, path));
    EXPECT_TRUE(LoadChouMaSetting(p, path));
    EXPECT_TRUE(platform::sys::TakeDamagedFileNotices().empty());
}

TEST_F(ChouMaSettings, ASavedDocumentReadsBackTheSame)
{
    // m_iDivide stays at its default, since loading turns a value such as 400 into 600. The lists
    // are sorted and start with 0, the form loading gives them, so they can be compared whole.
    T_ChouMaParam p;
    p.m_fTradeRateRatio = 0.75f;
    p.m_iChengBenFenBuSuanFa = 1;
    p.m_fDefaultTradeRate = 0.0125f;
    p.m_aCycles0 = {0, 3, 8, 250};
    p.m_aCycles1 = {0, 1, 2};
    ASSERT_TRUE(SaveChouMaSetting(p, path));
    T_ChouMaParam q;
    ASSERT_TRUE(LoadChouMaSetting(q, path));
    EXPECT_FLOAT_EQ(q.m_fTradeRateRatio, 0.75f);
    EXPECT_EQ(q.m_iChengBenFenBuSuanFa, 1);
    EXPECT_EQ(q.m_iDivide, 600);
    EXPECT_FLOAT_EQ(q.m_fDefaultTradeRate, 0.0125f);
    EXPECT_EQ(q.m_aCycles0, p.m_aCycles0);
    EXPECT_EQ(q.m_aCycles1, p.m_aCycles1);
    // The document: the header, the four values as written, both lists, id 0 first.
    TiXmlDocument Doc;
    ASSERT_TRUE(LoadTiXmlDoc(Doc, path.GetString()));
    const TiXmlElement* pRoot = Doc.RootElement();
    ASSERT_TRUE(pRoot);
    EXPECT_STREQ(pRoot->Value(), "XMLDATA");
    EXPECT_STREQ(pRoot->Attribute("data"), "ChouMaFenBu");
    const TiXmlElement* pParam = pRoot->FirstChildElement("param");
    ASSERT_TRUE(pParam);
    EXPECT_STREQ(pParam->Attribute("tradeRateRatio"), "0.750000");
    EXPECT_STREQ(pParam->Attribute("defaultTradeRate"), "0.012500");
    EXPECT_STREQ(pParam->Attribute("divide"), "600");
    const TiXmlElement* pFirst = pParam->FirstChildElement("cycleArray");
    ASSERT_TRUE(pFirst);
    EXPECT_STREQ(pFirst->Attribute("id"), "0");
    int n = 0;
    for (const TiXmlElement* c = pFirst->FirstChildElement("cycle"); c; c = c->NextSiblingElement("cycle"))
        ++n;
    EXPECT_EQ(n, 4) << "the leading 0 too";
    // Only whole documents replace the file: no temporary is left behind.
    int iFiles = 0;
    // SetUp left the folder empty, so the one file counted is the document itself.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++iFiles;
    EXPECT_EQ(iFiles, 1);
}

// ApplyChouMaSetting takes the record for every view and recalculates each chip view.
class ChouMaApply : public ChouMaPage {};

TEST_F(ChouMaApply, ANewSettingReachesEveryChipViewOfTheFrame)
{
    MakePage(200);
    auto* pSecond = new CTestChouMa;
    CIoViewManager* pThird = Manager(CRect(0, 300, 200, 560));
    ASSERT_TRUE(pThird->AddIoView(pSecond));
    pSecond->SetCenterManager(&center);
    pSecond->MoveWindow(0, 0, 200, 260);
    pSecond->ShowWindow(SW_SHOW);
    pSecond->OnVDataMerchChanged(1, L"600001", pMerch);
    Post(0);
    ASSERT_EQ(chip.GetFollowedChart(), &chart);
    ASSERT_EQ(pSecond->GetFollowedChart(), &chart);
    // The comparison with a cycle list relies on the map giving its keys in ascending order.
    auto keys = [](const CIoViewChouMa& v) {
        std::vector<int> a;
        for (const auto& [k, d] : v.GetDistributions())
            a.push_back(k);
        return a;
    };
    T_ChouMaParam p = GetChouMaSetting();
    // A new view starts in mode 1, which takes its periods from m_aCycles0, so changing this list
    // alone shows in both views.
    p.m_aCycles0 = {0, 7, 14};
    ApplyChouMaSetting(p);
    EXPECT_EQ(GetChouMaSetting().m_aCycles0, p.m_aCycles0);
    // No messages are pumped after ApplyChouMaSetting, so the recalculation has to be done when it
    // returns.
    EXPECT_EQ(keys(chip), p.m_aCycles0) << "recalculated at once";
    EXPECT_EQ(keys(*pSecond), p.m_aCycles0);
}

}  // namespace
